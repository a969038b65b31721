#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "mileage/UKilometrowkaKontroler.h"
#include "tests/fixtures/CoreDatabase.h"

#include <QHash>
#include <stdexcept>

namespace bench {

// The key of the seeded firm of an upgraded database.
inline int firstFirm(fbdb::Connection &c)
{
    return trs::test::scalar(c, QStringLiteral("SELECT MIN(firma_id) FROM firma")).toInt();
}

// The firm's period keys by year * 100 + month.
inline QHash<int, int> periodKeys(fbdb::Connection &c, int firm)
{
    fbdb::Dataset d;
    fbdb::Transaction tr(c, fbdb::Transaction::Mode::Read);
    fbdb::Statement s(c, QStringLiteral("SELECT okres_rok * 100 + okres_miesiac, okres_id FROM okres"
                                        " WHERE okres_firma_id = :f"));
    s.setInt(u"f", firm);
    s.fetchAll(tr, d);
    tr.commit();
    QHash<int, int> h;
    for (int r = 0; r < d.recordCount(); ++r)
        h.insert(d.asInt(r, 0), d.asInt(r, 1));
    return h;
}

// Four drivers, four vehicles (the odometer of vehicle v starting at
// 10,000 * (v + 1)) and five trip purposes of the firm.
struct Fleet
{
    static constexpr int Vehicles = 4;
    int drivers[Vehicles];
    int vehicles[Vehicles];
    int purposes[5];
};

inline Fleet seedFleet(fbdb::Connection &c, int firm)
{
    using trs::test::insertRow;
    Fleet f;
    const char *const surnames[] = {"Kowalski", "Nowak", "Wiśniewska", "Żółkiewski"};
    for (int v = 0; v < Fleet::Vehicles; ++v) {
        f.drivers[v] = insertRow(c, QStringLiteral("pracownik"),
                                 {{QStringLiteral("prac_imie"), QStringLiteral("Jan")},
                                  {QStringLiteral("prac_nazwisko"), QString::fromUtf8(surnames[v])},
                                  {QStringLiteral("prac_status"), 1},
                                  {QStringLiteral("prac_firma_id"), firm}});
        f.vehicles[v] = insertRow(c, QStringLiteral("samochod"),
                                  {{QStringLiteral("sam_marka"), v % 2 ? QStringLiteral("Skoda") : QStringLiteral("Toyota")},
                                   {QStringLiteral("sam_model"), QStringLiteral("Octavia")},
                                   {QStringLiteral("sam_nr_rejestracyjny"), QStringLiteral("KR %1").arg(1000 + v)},
                                   {QStringLiteral("sam_licznik_start"), 10000 * (v + 1)},
                                   {QStringLiteral("sam_aktywny"), 1},
                                   {QStringLiteral("sam_firma_id"), firm}});
    }
    const char *const purposes[] = {"Wizyta u klienta", "Szkolenie", "Dostawa części", "Serwis", "Przegląd"};
    for (int i = 0; i < 5; ++i)
        f.purposes[i] = insertRow(c, QStringLiteral("celwyjazdu"),
                                  {{QStringLiteral("celwyjazdu_opis"), QString::fromUtf8(purposes[i])},
                                   {QStringLiteral("celwyjazdu_aktywny"), 1},
                                   {QStringLiteral("celwyjazdu_firma_id"), firm}});
    return f;
}

// What a plain implementation of the trip list reads, the first baseline of
// its reads: the list's statement with the texts of each trip's purpose,
// driver, vehicle and period joined to it in one SELECT, the fields the list
// shows and in their order (the list itself reads those texts once per key
// after its rows; BareListRead runs its own statements bare).
inline QString joinedTripListSql(const QString &listSql)
{
    const TKilometrowkaKontroler kontroler;
    const auto &opis = kontroler.OpisRejestru();
    if (!listSql.startsWith(opis.SelectListy()))
        throw std::runtime_error("not the trip list's statement");
    return opis.Select() + listSql.mid(opis.SelectListy().size());
}

} // namespace bench
