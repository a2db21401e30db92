#pragma once
#include "data/Result.h"
#include "printing/Report.h"

#include <QString>

// Where a prepared report goes: the screens give the printer dialog or the
// preview (printing/gui/ReportPrinting.h), the command line a PDF file,
// tests a stand-in that answers as the user would. An operation that
// prints (a bill, a voucher) hands its report to one of these and learns
// whether pages really went out: only then does it mark the document
// printed.
//
// send() gives success with "Printed" true when pages were printed or the
// file was written (and "Pages"), success with "Printed" false when the
// user closed the preview or cancelled the printer dialog, or a failure
// with the reason.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual Result send(const Report &report) = 0;
};

// A PDF file, written whole (ReportRenderer::renderToPdf).
class PdfOutput : public ReportOutput {
public:
    explicit PdfOutput(QString file) : m_file(std::move(file)) {}
    Result send(const Report &report) override;

private:
    QString m_file;
};
