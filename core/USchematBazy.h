#pragma once

#include <QList>
#include <QString>

namespace fbdb {
class Connection;
}

// One table of the database: its creating upgrade step, key, unique column
// and CREATE TABLE text. Every column is NOT NULL with no default, except
// wer_numer_dopuszczalny.
struct TDefinicjaTabeli
{
    QString Nazwa;
    int Krok = 0;
    QString Klucz;
    QString IndeksKlucza;
    QString KolumnaUnikalna;
    QString IndeksUnikalny;
    QString Ddl;

    // TABELA_KLUCZ_GEN and BI_TABELA_KLUCZ.
    QString Generator() const { return (Nazwa + u'_' + Klucz).toUpper() + QStringLiteral("_GEN"); }
    QString Wyzwalacz() const { return QStringLiteral("BI_") + (Nazwa + u'_' + Klucz).toUpper(); }
};

// The tables, in the order the upgrade creates them, and their creation.
class TSchematBazy
{
public:
    static const QList<TDefinicjaTabeli> &Tabele();
    static const TDefinicjaTabeli &Tabela(const QString &nazwa); // throws for an unknown name

    // Creates whatever of the table is missing: the table, its primary key
    // (and unique key), its generator (starting at 0, so the first key is 1)
    // and its before-insert trigger. Each object is committed on its own;
    // an object that is already there (also one another station has just
    // created) is left as it is, so a generator is never reset.
    static void UtworzTabele(fbdb::Connection &APolaczenie, const TDefinicjaTabeli &ATabela);
    static void UtworzWszystkieTabele(fbdb::Connection &APolaczenie);

    static bool IstniejeTabela(fbdb::Connection &APolaczenie, const QString &ANazwa);
};
