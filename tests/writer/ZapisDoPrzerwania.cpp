// Saves mileage entries one after another, each committed on its own, and
// prints "ok <key>" after each commit, until it is killed. The crash test
// kills it in the middle of this run and checks what the database kept.
//   trs_test_zapis <database> <firm> <vehicle> <employee> <period>

#include "core/UDataManager.h"
#include "mileage/UKilometrowkaKontroler.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <database> <firm> <vehicle> <employee> <period>\n", argv[0]);
        return 2;
    }
    const QString sciezka = QString::fromLocal8Bit(argv[1]);
    const int firma = std::atoi(argv[2]), pojazd = std::atoi(argv[3]), pracownik = std::atoi(argv[4]),
              okres = std::atoi(argv[5]);
    try {
        TDataManager baza;
        fbdb::ConnectionSettings ustawienia;
        ustawienia.database = sciezka;
        ustawienia.user = QStringLiteral("SYSDBA");
        ustawienia.embedded = true;
        baza.Polaczenie().open(ustawienia);
        TKilometrowkaKontroler km;
        for (qint64 i = 0;; ++i) {
            TKilometrowka k;
            k.FirmaId = firma;
            k.PojazdId = pojazd;
            k.PracownikId = pracownik;
            k.OkresId = okres;
            k.DataWyjazdu = QDateTime(QDate(2026, 3, 1 + int(i % 28)), QTime(0, 0));
            k.TrasaOpis = QStringLiteral("Przejazd %1 – Łódź").arg(i);
            k.TrasaLicznikStart = Money::fromInt(1000 + i * 10);
            k.TrasaLicznikStop = Money::fromInt(1000 + i * 10 + 10);
            k.TrasaKilometry = Money::fromInt(10);
            k.TrasaStawka = Money::fromScaled(8358, 4);
            k.TrasaWartosc = Money::fromScaled(836, 2);
            k.Utworzyl = k.Modyfikowal = QStringLiteral("Admin");
            k.DataUtworzenia = k.DataModyfikacji = QDateTime::currentDateTime();
            const int id = km.Dodaj(&baza, &k);
            std::printf("ok %d\n", id);
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
