/*
 * Turns diagnostics into log lines and keeps the channel's reports, dropping the oldest once 5000
 * are held and announcing each new one.
 */
#include "data/Diagnostics.h"

QString Diagnostic::logLine() const
{
    QString line = source.isEmpty() ? english : source + QStringLiteral(": ") + english;
    // The detail is left out when it only repeats the English text; the separating bar appears
    // only when something comes before it.
    if (!detail.isEmpty() && detail != english)
        line += (line.isEmpty() ? QString() : QStringLiteral(" | ")) + detail;
    return line.simplified();
}

void Diagnostics::report(const Diagnostic &d)
{
    // A long run of one failing statement must not grow without bound.
    constexpr int kept = 5000;
    if (m_entries.size() >= kept)
        m_entries.removeFirst();
    m_entries << d;
    emit reported(d);
}

QStringList Diagnostics::logLines() const
{
    QStringList lines;
    for (const auto &d : m_entries)
        lines << d.logLine();
    return lines;
}
