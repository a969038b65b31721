#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;

// Addresses of the product on the internet, from ust_trasomat.ini section
// "internet" (keys serwer_aktualizacji, strona_programu, strona_firmy).
struct TAdresyInternetowe
{
    QString SerwerAktualizacji;
    QString StronaProgramu;
    QString StronaFirmy;

    static TAdresyInternetowe Wczytaj();
};

// Asks the update server, in the background, whether a newer version
// exists: a GET of "/version/trasomat2018/" + the sixth character of the
// running version + "/version.txt". A body that differs from the running
// version in any way means a newer one. Every failure (no network, a
// time-out, an HTTP error) is ignored: NowaWersja is then never emitted.
class TSprawdzanieWersji : public QObject
{
    Q_OBJECT
public:
    explicit TSprawdzanieWersji(QObject *parent = nullptr);

    static constexpr int LimitCzasuMs = 5000;
    static QString Adres(const QString &ASerwer, const QString &AWersja);

    void Sprawdz(const QString &ASerwer, const QString &AWersja);

signals:
    void NowaWersja();
    void Zakonczono(); // after every check, whatever its outcome

private:
    QNetworkAccessManager *m_siec;
};
