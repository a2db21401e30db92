/*
 * Connects a report to Qt printing in three ways: straight to a printer that is already set up,
 * through the print dialog, or through the preview window. Each way returns a Result; the
 * "Printed" flag tells whether pages went to the printer, and cancelling still counts as success.
 * Printing itself is left to ReportRenderer::render. ScreenOutput::send chooses between the
 * preview and the dialog.
 */
#include "printing/gui/ReportPrinting.h"
#include "printing/ReportRenderer.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

Result ReportPrinting::printTo(const Report &report, QPrinter *printer)
{
    printer->setDocName(report.jobName);
    // The layouts place everything from the paper's corner.
    printer->setFullPage(true);
    Result r = ReportRenderer::render(report, printer);
    // A render failure comes back as it is, without a "Printed" flag.
    if (r)
        r.set(QStringLiteral("Printed"), true);
    return r;
}

Result ReportPrinting::printWithDialog(const Report &report, QWidget *parent)
{
    // Full-page mode is set later by printTo, so the dialog opens with the printer's default
    // margins.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.jobName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.jobName);
    if (dialog.exec() != QDialog::Accepted)
        return Result::success().set(QStringLiteral("Printed"), false);
    return printTo(report, &printer);
}

Result ReportPrinting::preview(const Report &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.jobName);
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.jobName);
    // The preview paints on a picture printer first; the print button paints
    // on the real one and then accepts the dialog. Only that painting counts.
    Result last = Result::success();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *p) {
        last = ReportRenderer::render(report, p);
    });
    // A closed preview reports success with Printed false, even if a preview painting had failed.
    if (dialog.exec() != QDialog::Accepted)
        return Result::success().set(QStringLiteral("Printed"), false);
    // The print button's painting failed: its error is returned and no "Printed" flag is added.
    if (!last)
        return last;
    return last.set(QStringLiteral("Printed"), true);
}

Result ScreenOutput::send(const Report &report)
{
    return m_preview ? ReportPrinting::preview(report, m_parent)
                     : ReportPrinting::printWithDialog(report, m_parent);
}
