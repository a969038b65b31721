#pragma once

#include "platform/db/BackupService.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

class TUstawieniaSql;

// One backup run: the database through Firebird's backup service into
// `nazwa` + ".archiw", then, with `pakuj`, into `nazwa` + ".zip" (the backup
// file is removed only once the zip file is written). The work runs on a
// thread of its own; the signals arrive on the thread that started it, so a
// window stays responsive.
//
// The service's own answer decides whether the backup succeeded. A server
// writes the file on its own disk: when this station cannot reach it there,
// the run succeeds, says where the server wrote it and packs nothing. A zip
// that cannot be written fails the run and keeps the unpacked backup.
class TArchiwizator : public QObject
{
    Q_OBJECT
public:
    explicit TArchiwizator(QObject *parent = nullptr);
    ~TArchiwizator() override; // waits for a run still going

    // The backup service's settings from sql.ini: the server when an address
    // is set (and the port of sql.ini), else the local database file.
    static fbdb::BackupSettings UstawieniaKopii(const TUstawieniaSql &AUstawienia, const QString &APlikKopii);

    // The name (without extension) of the next run's files: `AProponowana`
    // while it is free, i.e. no run of this window used it (`AUzyte`) and no
    // ".archiw" or ".zip" of that name is in the folder; else the folder with
    // the stamp of `ATeraz`, and should that be taken too, the stamp with
    // "_2", "_3"... So no run overwrites the backup of another.
    static QString WolnaNazwa(const QString &AProponowana, const QString &AKatalog, const QStringList &AUzyte,
                              const QDateTime &ATeraz);

    // Starts a run; false when one is still going. A run goes on until its
    // Zakonczono has been emitted: a new run may start from a slot of it.
    bool Uruchom(const fbdb::BackupSettings &AUstawienia, bool APakuj, const QString &ANazwaBezRozszerzenia);
    bool Trwa() const { return m_trwa; }

    static inline const QString LedArchiwizuje = QStringLiteral("ARCHIWIZUJE");
    static inline const QString LedKompresuje = QStringLiteral("KOMPRESUJE ARCHIWUM");
    static inline const QString LedKoniec = QStringLiteral("KONIEC !!!");
    static inline const QString BladArchiwum =
        QStringLiteral("Nie można wykonać archiwum - sprawdź poprawność ścieżki archiwum");
    // The backup a server wrote where this station cannot see it (%1 its path on the server).
    static inline const QString KopiaNaSerwerze =
        QStringLiteral("Kopia bazy danych została wykonana. Serwer zapisał ją na swoim dysku w pliku %1; "
                       "z tego stanowiska plik nie jest dostępny.");
    static inline const QString BezPakowania = QStringLiteral(" Archiwum nie zostało spakowane ZIPem.");
    // A zip that could not be written (%1 the backup file kept unpacked).
    static inline const QString BladPakowania =
        QStringLiteral("Nie udało się spakować archiwum ZIPem. Kopia bazy danych nie jest spakowana: %1");

signals:
    void Postep(const QString &ATekstLed);
    // ok: the backup (and the zip when asked) is complete, with a message
    // for the user only when the server's file is out of this station's
    // reach; otherwise the message for the user and the reason.
    void Zakonczono(bool AOk, const QString &AKomunikat, const QString &APrzyczyna);

private:
    std::unique_ptr<QThread> m_watek;
    bool m_trwa = false;
};
