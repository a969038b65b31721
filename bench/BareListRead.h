#pragma once

#include "bench/BareSelect.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

// The baseline of a list's own read, run bare: the list's own SELECT, then
// for each lookup (fbdb::Query::Lookup) its SELECT of the other table's texts
// by the keys the rows name, Query::LookupChunk keys a statement, the last
// key filling the places left over: the statements and texts the program
// issues (Query::lookupSql), all in one read-only read-committed transaction
// as the program reads. Each statement is prepared once; the rows are fetched
// into one buffer per statement and dropped; the keys are taken from the
// list's rows, sorted and made distinct.
class BareListRead
{
public:
    // What one read fetched: the list's rows, the distinct keys of each
    // lookup (in the lookups' order), the lookup statements run.
    struct Counts
    {
        int rows = 0;
        std::vector<int> keys;
        int statements = 0;
        bool operator==(const Counts &) const = default;
    };

    BareListRead(fbdb::Connection &c, const QString &listSql, const QVariantMap &values,
                 const std::vector<fbdb::Query::Lookup> &lookups)
        : m_list(std::make_unique<BareSelect>(c, listSql, values))
    {
        QVariantMap keys;
        for (int i = 0; i < fbdb::Query::LookupChunk; ++i)
            keys.insert(QStringLiteral("k%1").arg(i), 0);
        for (const fbdb::Query::Lookup &l : lookups) {
            const int f = m_list->field(l.keyField);
            if (f < 0 || !m_list->isIntField(f))
                throw std::runtime_error("no integer key field " + l.keyField.toStdString());
            const auto same = std::find(m_keyFields.begin(), m_keyFields.end(), f);
            m_keyOf.push_back(size_t(same - m_keyFields.begin()));
            if (same == m_keyFields.end())
                m_keyFields.push_back(f);
            m_lookups.push_back(std::make_unique<BareSelect>(c, fbdb::Query::lookupSql(l), keys));
        }
        m_keys.resize(m_keyFields.size());
    }

    Counts fetch()
    {
        Counts n;
        for (auto &k : m_keys)
            k.clear();
        Firebird::ITransaction *tra = m_list->begin();
        n.rows = m_list->fetch(tra, [this] {
            for (size_t k = 0; k < m_keyFields.size(); ++k) {
                bool null;
                const qint32 v = m_list->intAt(m_keyFields[k], null);
                std::vector<qint32> &ks = m_keys[k];
                if (!null && (ks.empty() || ks.back() != v))
                    ks.push_back(v);
            }
        });
        for (auto &k : m_keys) {
            std::sort(k.begin(), k.end());
            k.erase(std::unique(k.begin(), k.end()), k.end());
        }
        constexpr size_t Chunk = fbdb::Query::LookupChunk;
        for (size_t l = 0; l < m_lookups.size(); ++l) {
            const std::vector<qint32> &keys = m_keys[m_keyOf[l]];
            n.keys.push_back(int(keys.size()));
            for (size_t from = 0; from < keys.size(); from += Chunk) {
                for (size_t i = 0; i < Chunk; ++i)
                    m_lookups[l]->setInt(unsigned(i), keys[std::min(from + i, keys.size() - 1)]);
                m_lookups[l]->fetch(tra, [] {});
                ++n.statements;
            }
        }
        m_list->commit(tra);
        return n;
    }

private:
    std::unique_ptr<BareSelect> m_list;
    std::vector<std::unique_ptr<BareSelect>> m_lookups;
    std::vector<int> m_keyFields;           // the list's fields that hold keys
    std::vector<size_t> m_keyOf;            // per lookup: its field in m_keyFields
    std::vector<std::vector<qint32>> m_keys; // per key field: the keys of the last read
};
