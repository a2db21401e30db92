#pragma once
#include <QString>

#include <optional>

// The one rounding of amounts in the program: half away from zero on the
// decimal value the user typed or the books hold, not on its binary double
// (83.475 is kept as 83.4749999…, and read as 83.475 it rounds to 83.48, as
// −9.275 rounds to −9.28). The value is first read back at 15 significant
// digits, which a double always holds, so the noise of sums and products
// (0.1 + 0.2) never tips a half either way. Every amount shown, printed,
// exported or written rounded goes through here.
namespace AmountRounding {

// `value` with exactly `decimals` digits after the point ("-" only when the
// result is not zero); an empty text for a value that is not finite.
QString fixed(double value, int decimals);
// The same rounding as a number.
double rounded(double value, int decimals);

// A typed amount or quantity: a finite number and nothing else (no nan, no
// infinity); `grouped` lets it carry the thousands commas an amount box
// shows.
std::optional<double> readAmount(const QString &typed, bool grouped = false);

} // namespace AmountRounding
