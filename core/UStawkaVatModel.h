#pragma once

#include "core/UGlobalnyHelper.h"

#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// A VAT rate, common to every firm. The value is the rate as a fraction with
// four decimals (0.23 for 23 %). A new rate is inactive and valid today.
struct TStawkaVat
{
    int Id = 0;      // vat_id; 0 until stored
    Money Wartosc;   // 0.23
    QString Nazwa;   // "23%", "ZW"; the rate's text in combo boxes
    QString Opis;
    QDateTime DataOd = QDateTime(TGlobalnyHelper::Dzis(), QTime(0, 0)); // first day of validity
    QDateTime DataDo = QDateTime(TGlobalnyHelper::Dzis(), QTime(0, 0)); // last day of validity
    int Aktywna = 0; // 1 active, 0 inactive
};

// Conditions on VAT rates: one text per property of TStawkaVat. An empty text
// sets no condition.
struct TFiltrStawkaVat
{
    QString Id;
    QString Wartosc;
    QString Nazwa;
    QString Opis;
    QString DataOd;
    QString DataDo;
    QString Aktywna;
};
