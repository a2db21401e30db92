// Found before Qt's own file only when a file of the core library is
// compiled (see CMakeLists.txt). Every widget header (and every Print Support
// and Charts header, which bring the widgets in) starts by including this
// file, so a core file that reaches for a widget stops here.
#error "morvane_core is widget-free: widget, printer-dialog and chart code belongs to a gui/ folder"
