#pragma once

#include "platform/db/BackupService.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

class TUstawieniaSql;

// One backup run: the database through Firebird's backup service into
// `nazwa` + ".archiw", then, with `pakuj`, into `nazwa` + ".zip" (the backup
// file is removed only once the zip file is written). The work runs on a
// thread of its own; the signals arrive on the thread that started it, so a
// window stays responsive.
class TArchiwizator : public QObject
{
    Q_OBJECT
public:
    explicit TArchiwizator(QObject *parent = nullptr);
    ~TArchiwizator() override; // waits for a run still going

    // The backup service's settings from sql.ini: the server when an address
    // is set (and the port of sql.ini), else the local database file.
    static fbdb::BackupSettings UstawieniaKopii(const TUstawieniaSql &AUstawienia, const QString &APlikKopii);

    // Starts a run; false when one is still going.
    bool Uruchom(const fbdb::BackupSettings &AUstawienia, bool APakuj, const QString &ANazwaBezRozszerzenia);
    bool Trwa() const { return m_watek && m_watek->isRunning(); }

    static inline const QString LedArchiwizuje = QStringLiteral("ARCHIWIZUJE");
    static inline const QString LedKompresuje = QStringLiteral("KOMPRESUJE ARCHIWUM");
    static inline const QString LedKoniec = QStringLiteral("KONIEC !!!");
    static inline const QString BladArchiwum =
        QStringLiteral("Nie można wykonać archiwum - sprawdź poprawność ścieżki archiwum");

signals:
    void Postep(const QString &ATekstLed);
    // ok: the backup (and the zip when asked) is complete; otherwise the
    // message for the user and the reason.
    void Zakonczono(bool AOk, const QString &AKomunikat, const QString &APrzyczyna);

private:
    std::unique_ptr<QThread> m_watek;
};
