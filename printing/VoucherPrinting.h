#pragma once
#include "accounts/VoucherRules.h"
#include "data/Result.h"
#include "printing/PrintDesign.h"
#include "printing/Report.h"

#include <QString>

class ReportOutput;
class TDbForm;

// One voucher to print, found by its key: the number, and the name when
// two vouchers of the kind carry the same number.
struct VoucherPrintRequest {
    VoucherKind kind = VoucherKind::Pay;
    QString number;
    QString name;             // empty: the one voucher with the number
    bool arabic = true;       // the interface language the print follows
};

// What a payment or receipt voucher puts on paper.
struct PreparedVoucher {
    VoucherKind kind = VoucherKind::Pay;
    QString number;           // p1No, and with the name the voucher's key
    QString name;             // P1Name
    QString date;             // P1Date
    QString amount;           // P1Amount, as the amount box shows it
    QString about;            // P1About
    QString englishWords;     // P1TAmount
    QString arabicWords;      // P1TAmount1
    bool nameRight = false;   // an Arabic name stands at the right of its box
    bool aboutRight = false;
    QString title;            // Ln6
    QString jobName;          // "Pay صرف 12 ـ"
    bool signatories = true;  // ln36, ln37: a payment voucher only
    bool arabic = true;       // the Arabic labels and words are printed
    QString printedMark;      // as stored
};

// Printing a voucher: the voucher tabs' print button and `morvane-cli print
// --kind pay|credit`. The voucher is read by its key, laid out on its A4
// page with the letterhead, sent, and marked printed ("T", by its key)
// only when pages really went out.
class VoucherPrinting {
public:
    explicit VoucherPrinting(TDbForm &dm);

    Result prepare(const VoucherPrintRequest &request, PreparedVoucher *out);
    static Report layout(const PreparedVoucher &voucher, const AppliedHeader &header);
    // Values: No1, Pages (0 when nothing went out), Printed (the mark after).
    Result print(const VoucherPrintRequest &request, ReportOutput &output);

private:
    TDbForm &m_dm;
};
