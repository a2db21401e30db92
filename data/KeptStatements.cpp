/*
 * Runs a statement from a cache of prepared statements keyed by their SQL text. It prepares the
 * statement on first use, and when a cached one fails it prepares it once more and retries.
 */
#include "data/KeptStatements.h"

#include <QSqlError>

QSqlQuery *KeptStatements::run(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                               bool forwardOnly, QSqlError *error)
{
    // A second pass happens only after a kept statement failed and was erased, so the pass
    // prepares it anew. A fresh statement that fails returns at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = m_kept.find(sql);
        const bool kept = it != m_kept.end();
        if (!kept) {
            // All kept statements are dropped together, so a pointer returned earlier is stale
            // after this.
            if (m_kept.size() >= m_capacity)
                m_kept.clear();
            QSqlQuery q(db);
            q.setForwardOnly(forwardOnly);
            if (!q.prepare(sql)) {
                *error = q.lastError();
                return nullptr;
            }
            it = m_kept.insert(sql, q);
        }
        QSqlQuery &q = it.value();
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (q.exec())
            return &q;
        *error = q.lastError();
        m_kept.erase(it);
        if (!kept)
            return nullptr;
    }
    return nullptr;
}
