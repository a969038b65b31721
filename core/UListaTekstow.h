#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A text list whose lines carry a record key, as the registers fill it for
// combo boxes: by convention the first line of some registers is
// "Nie wybrano" with key 0.
struct TElementListy
{
    QString Tekst;
    int Id = 0;
};

class TListaTekstow : public QList<TElementListy>
{
public:
    void Dodaj(const QString &tekst, int id) { append(TElementListy{tekst, id}); }
    QStringList Teksty() const
    {
        QStringList t;
        for (const auto &e : *this)
            t << e.Tekst;
        return t;
    }
    // Index of the first line whose key is `id`; -1 when none.
    int IndexId(int id) const
    {
        for (qsizetype i = 0; i < size(); ++i)
            if (at(i).Id == id)
                return int(i);
        return -1;
    }

    static inline const QString NieWybrano = QStringLiteral("Nie wybrano");
};
