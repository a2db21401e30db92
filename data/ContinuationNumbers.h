#pragma once
#include <QtGlobal>

// The numbers new documents continue from, computed at each binding from the
// last numbers of earlier years or the first-number options; 0 means
// unknown. Numbering never goes below them.
//
// Voucher numbers are text of up to ten digits, beyond an int: they are
// held in 64 bits. The others number integer columns and are ints; a
// highest number whose next one does not fit is reported in the log and
// left unknown, never wrapped round (see YearStore::continuationNumbers).
struct ContinuationNumbers {
    int NextBillNo = 0;
    int NextPriceListNo = 0;
    int NextToUsNo = 0;
    int NextFromUsNo = 0;
    qint64 NextPayNo = 0;
    qint64 NextCreditNo = 0;
    int NextIndNo = 0;
};
