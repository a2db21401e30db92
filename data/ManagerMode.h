#pragma once
#include "data/OptionsValues.h"

#include <QString>

// The widget-free half of manager mode: what the text of PassEdit means.
// The Options tab calls these on every change of PassEdit and wires the
// result to its controls.

// The text PassBtn ("Exit as Admn.") puts into PassEdit to leave manager
// mode. It is not a way in: it opens manager mode only for a manager whose
// password happens to be this very text.
inline const QString PassBtnText = QStringLiteral("70067334");

// The text PassEdit holds when the window is built.
inline const QString PassEditDesignText = QStringLiteral("PassEdit");

// Fixed codes that reveal hidden controls (never manager mode).
enum class AccessCode {
    None,
    Diagnostics,      // "wadrel": MNetGrd, NoPanel, NewBillBtn, EPanel, path buttons, memos...
    CustomerLayout,   // "kirva5307": QestoChk
};
AccessCode accessCodeOf(const QString &passEditText);

// True while the text of PassEdit opens manager mode: it matches the stored
// password, or it is empty when no password is set.
bool opensManagerMode(const OptionsValues &options, const QString &passEditText);

// The password dialog's Change button: both entries must agree. On success
// line 7 becomes the hash of the new password (empty: no password) and the
// caller saves the options and puts `first` into PassEdit.
enum class PasswordChange {
    Changed,
    Mismatch,   // show "Wrong Password" / "كلمة السر غير صحيحة ", clear both edits
    Failed,     // hashing failed; the old password is kept
    Refused,    // the password holds a NUL character, which no file line can keep
};
PasswordChange changeManagerPassword(OptionsValues &options, const QString &first,
                                     const QString &second);
