#pragma once

#include "documents/UZestawienieNaglowek.h"

#include "platform/db/Dataset.h"
#include "platform/report/ReportTable.h"

#include <QString>

class Report;
class TDataManager;
namespace fbdb {
class Query;
}

// The rows of a query as a report prints them: a copy of the fetched rows,
// so the report stays as it was prepared when the query is read again.
// Values are those of fbdb::Dataset::value (exact Money for amounts).
class TTabelaKwerendy : public ReportTable
{
public:
    explicit TTabelaKwerendy(fbdb::Dataset ADane) : m_dane(std::move(ADane)) {}

    QStringList fieldNames() const override { return m_dane.fieldNames(); }
    int rowCount() const override { return m_dane.recordCount(); }
    QVariant value(int row, int field) const override { return m_dane.value(row, field); }

private:
    fbdb::Dataset m_dane;
};

// Fills the three reports of a vehicle and a settlement period: loads the
// template from the templates' folder (the program's rpt/), reads the report's rows into the
// query given (on the program's connection) and binds them under the
// report's dataset name, and sets the memos from the statement header.
//
// The rows are those of the header's vehicle (Pojazd.Id) and period
// (Okres.Id), compared exactly, in order: the mileage logs by trip date,
// start reading and key; the expense statement by bill date, number and
// key. A bill's net amount is gross − VAT, its cost (DO_ODLICZENIA) gross −
// the deductible VAT rounded half away from zero to the grosz, as the
// statement's sums have it.
//
// Each operation does nothing and answers false without a report; it raises
// the engine's ReportError for a missing or invalid template or a memo the
// template lacks, and the database's errors as they come.
class TRaportyHelper
{
public:
    // The folder of the templates, ending with "/"; empty: the program's rpt/.
    QString KatalogSzablonow;

    bool RaportKilometrowkaVAT(Report *ARaport, const TZestawienieNaglowek &AZestawienieNaglowek,
                               TDataManager *ABaza, fbdb::Query &AKwerenda);
    bool RaportKilometrowkaPit(Report *ARaport, const TZestawienieNaglowek &AZestawienieNaglowek,
                               TDataManager *ABaza, fbdb::Query &AKwerenda);
    bool RaportEwidencjaPit(Report *ARaport, const TZestawienieNaglowek &AZestawienieNaglowek,
                            TDataManager *ABaza, fbdb::Query &AKwerenda);

    // The templates' files in rpt/ and the names by which they bind their rows.
    static inline const QString SzablonVatKilometrowka = QStringLiteral("RaportKilometrowkaVat.xml");
    static inline const QString SzablonPitKilometrowka = QStringLiteral("RaportKilometrowkaPit.xml");
    static inline const QString SzablonPitZestawienieWydatkow = QStringLiteral("RaportPitZestawienieWydatkow.xml");
    static inline const QString ZbiorVatKilometrowka = QStringLiteral("frxDBDatasetVatKilometrowka");
    static inline const QString ZbiorPitKilometrowka = QStringLiteral("frxDBDatasetPitKilometrowka");
    static inline const QString ZbiorPitZestawienieWydatkow = QStringLiteral("frxDBDatasetPitZestawienieWydatkow");

    // The reports' statements: parameters :pojazd_id and :okres_id.
    static const QString SqlVatKilometrowka;
    static const QString SqlPitKilometrowka;
    static const QString SqlPitZestawienieWydatkow;
};
