#pragma once

#include <QString>

// The schema version row: the one row of wersjabazy with wer_flaga 1.
struct TWersjaBazy
{
    int Id = 0;
    int NumerAktualny = 0;     // the version reached
    int NumerDopuszczalny = 0;
    int Flaga = 0;
};

struct TFiltrWersjaBazy
{
    QString Id;
    QString NumerAktualny;
    QString NumerDopuszczalny;
    QString Flaga;
};
