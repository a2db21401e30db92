#pragma once
#include "printing/ReportOutput.h"

class QPrinter;
class QWidget;

// A report sent to paper from a screen: the printer dialog, then the
// printer; or the preview window, from which the user may print. Both give
// the ReportOutput answer: "Printed" true only when the pages went to the
// printer (Cancel in the dialog, or a preview closed without printing,
// give "Printed" false).
class ReportPrinting {
public:
    static Result printWithDialog(const Report &report, QWidget *parent);
    static Result preview(const Report &report, QWidget *parent);
    // Straight to a printer already set up (no dialog).
    static Result printTo(const Report &report, QPrinter *printer);
};

// The output a screen uses: the preview when `preview` is on, else the
// printer dialog.
class ScreenOutput : public ReportOutput {
public:
    ScreenOutput(QWidget *parent, bool preview) : m_parent(parent), m_preview(preview) {}
    Result send(const Report &report) override;

private:
    QWidget *m_parent;
    bool m_preview;
};
