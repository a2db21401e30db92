/*
 * Renders to the file and adds Printed true only when rendering succeeded.
 */
#include "printing/ReportOutput.h"
#include "printing/ReportRenderer.h"

Result PdfOutput::send(const Report &report)
{
    Result r = ReportRenderer::renderToPdf(report, m_file);
    if (r)
        r.set(QStringLiteral("Printed"), true);
    return r;
}
