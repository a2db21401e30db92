#pragma once
#include <QString>

class QWidget;

// Applies the caption rows of the language table ":/lang/<table>.tsv" to
// `root` and the controls inside it: text, title, tooltip, items and rtl.
// The window-wide applier reads the same files; a screen calls this for its
// own controls so that they follow the language wherever it is built.
// Returns the number of rows applied.
int applyCaptionRows(QWidget *root, const QString &table, bool arabic);
