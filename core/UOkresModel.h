#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A monthly settlement period of an own firm: one per firm, year and month,
// from the first day of the month to the last, both at 00:00.
struct TOkres
{
    int Id = 0;       // okres_id; 0 until stored
    QString Nazwa;    // "Październik 2019"
    QString Opis;     // "X / 2019"
    QDateTime DataOd = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime DataDo = QDateTime(QDate::currentDate(), QTime(0, 0));
    int FirmaId = 0;
    int Aktywny = 1;  // 1 active, 0 not
    int Rok = 0;
    int Miesiac = 0;  // 1..12
};

// Conditions on periods: one text per property of TOkres. An empty text sets
// no condition.
struct TFiltrOkres
{
    QString Id;
    QString Nazwa;
    QString Opis;
    QString DataOd;
    QString DataDo;
    QString FirmaId;
    QString Aktywny;
    QString Rok;
    QString Miesiac;
};
