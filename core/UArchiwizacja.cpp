/*
 * Runs a Firebird backup on a worker thread, optionally zips the result, and reports progress and
 * the outcome through the Postep and Zakonczono signals. UstawieniaKopii turns the SQL settings
 * into backup settings, WolnaNazwa picks an unused stem, and Uruchom starts one run at a time.
 * m_trwa is set on the caller's thread. It is cleared only in the lambda posted back to this
 * object's thread, so Trwa stays true until Zakonczono is emitted.
 */
#include "core/UArchiwizacja.h"
#include "core/UAppHelper.h"
#include "core/UGlobalnyHelper.h"
#include "core/UUstawieniaSql.h"

#include <JlCompress.h>
#include <QFile>
#include <QFileInfo>

TArchiwizator::TArchiwizator(QObject *parent) : QObject(parent) {}

TArchiwizator::~TArchiwizator()
{
    // The worker captures this, so the object waits for it before it goes away.
    if (m_watek)
        m_watek->wait();
}

fbdb::BackupSettings TArchiwizator::UstawieniaKopii(const TUstawieniaSql &u, const QString &APlikKopii)
{
    fbdb::BackupSettings b;
    b.source.clientLibrary = TAppHelper::DajSciezkeKlientaBazy(u);
    // A blank address leaves host and port unset, so the backup runs against a local database.
    if (!u.AdresSerwera.trimmed().isEmpty()) {
        b.source.host = u.AdresSerwera;
        b.source.port = u.Port;
    }
    b.source.user = u.Uzytkownik;
    b.source.password = u.Haslo;
    b.source.database = u.SciezkaBazyDanych.trimmed();
    // A blank database path falls back to data/TRSDB.GDB in the data folder.
    if (b.source.database.isEmpty())
        b.source.database = TAppHelper::DajSciezkeBazyDanych();
    b.source.embedded = u.RodzajSerwera == u"0";
    b.backupFile = APlikKopii;
    return b;
}

QString TArchiwizator::WolnaNazwa(const QString &AProponowana, const QString &AKatalog, const QStringList &AUzyte,
                                 const QDateTime &ATeraz)
{
    const auto wolna = [&](const QString &n) {
        // A stem is free when it is not in AUzyte and neither stem.archiw nor stem.zip exists.
        return !AUzyte.contains(n) && !QFileInfo::exists(n + QStringLiteral(".archiw"))
               && !QFileInfo::exists(n + QStringLiteral(".zip"));
    };
    if (wolna(AProponowana))
        return AProponowana;
    const QString stempel = TGlobalnyHelper::ZakonczKatalog(AKatalog) + TAppHelper::GenerujNazwePlikuArchiwizacji(ATeraz);
    QString nazwa = stempel;
    // This tries stamp, stamp_2, stamp_3 and so on. The loop has no bound and ends at the first
    // free stem.
    for (int n = 2; !wolna(nazwa); ++n)
        nazwa = stempel + u'_' + QString::number(n);
    return nazwa;
}

bool TArchiwizator::Uruchom(const fbdb::BackupSettings &AUstawienia, bool APakuj, const QString &ANazwa)
{
    if (Trwa())
        return false;
    // Resetting m_watek deletes the old QThread, so that thread must be finished first.
    if (m_watek)
        m_watek->wait(); // the last run's thread, ending after its Zakonczono was sent
    m_trwa = true;
    // The settings and the name are captured by value, so the caller's copies may go once Uruchom
    // returns.
    m_watek.reset(QThread::create([this, AUstawienia, APakuj, ANazwa] {
        // invokeMethod with this as context runs the lambda in this object's thread, so slots
        // never see a signal from the worker.
        auto postep = [this](const QString &t) { QMetaObject::invokeMethod(this, [this, t] { emit Postep(t); }); };
        auto koniec = [this](bool ok, const QString &k, const QString &p) {
            QMetaObject::invokeMethod(this, [this, ok, k, p] {
                m_trwa = false;
                emit Zakonczono(ok, k, p);
            });
        };
        const QString plik = AUstawienia.backupFile;
        postep(LedArchiwizuje);
        try {
            fbdb::BackupService usluga;
            usluga.start(AUstawienia);
            QString linia;
            // Reading to the end drains the service's output. A failed backup surfaces as an
            // exception, not as a return value.
            while (usluga.readLine(linia)) {
            }
        } catch (const std::exception &e) {
            koniec(false, BladArchiwum, QString::fromUtf8(e.what()));
            return;
        }
        // The service answered without an error: the backup is made. A local
        // service writes where this process can see; a server on its own disk.
        const bool naSerwerze = !AUstawienia.source.host.trimmed().isEmpty();
        // A missing file also has size 0, so this check covers a file that is absent as well as
        // one that is empty.
        if (QFileInfo(plik).size() <= 0) {
            if (!naSerwerze) {
                koniec(false, BladArchiwum, QStringLiteral("Plik kopii nie powstał: ") + plik);
                return;
            }
            // A server writes to its own disk, which this process may not see, so a file that
            // cannot be checked still counts as success, with a note.
            koniec(true, KopiaNaSerwerze.arg(plik) + (APakuj ? BezPakowania : QString()), QString());
            return;
        }
        if (APakuj) {
            postep(LedKompresuje);
            const QString zip = ANazwa + QStringLiteral(".zip");
            const bool zipByl = QFileInfo::exists(zip);
            // The backup goes only when its zip file is there in full.
            if (!JlCompress::compressFile(zip, plik) || QFileInfo(zip).size() <= 0) {
                // Only a zip this run created is removed, so an older file with that name
                // survives.
                if (!zipByl && QFileInfo(zip).isFile())
                    QFile::remove(zip); // what was begun of it
                koniec(false, BladPakowania.arg(plik), QStringLiteral("Nie można zapisać pliku ") + zip);
                return;
            }
            // The raw backup is deleted only after the zip has been written and found non-empty.
            TAppHelper::UsunPlik(plik);
        }
        koniec(true, QString(), QString());
    }));
    m_watek->start();
    return true;
}
