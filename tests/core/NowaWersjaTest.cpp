/*
 * Tests TSprawdzanieWersji against a loopback TCP server that answers any request with a fixed
 * status and body. The helper `nowaWersja` starts a check and spins an event loop until the
 * checker emits Zakonczono, or until 15 s pass. It returns whether NowaWersja was emitted before
 * that. The server also records the request path so each test can check which file the checker
 * asked for.
 */
#include "core/UNowaWersja.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A one-page HTTP server on the loopback that answers every request with `status` and `body`.
class SerwerTestowy
{
public:
    SerwerTestowy(int status, QByteArray body)
    {
        // Listening without a port lets the system pick a free one, which `adres` reads back.
        m_serwer.listen(QHostAddress::LocalHost);
        QObject::connect(&m_serwer, &QTcpServer::newConnection, [this, status, body] {
            QTcpSocket *s = m_serwer.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, status, body] {
                const QByteArray zadanie = s->readAll();
                // The second word of the request line is the path; e.g. "GET /x HTTP/1.1" gives
                // "/x".
                sciezka = QString::fromLatin1(zadanie.split(' ').value(1));
                // Content-Length and Connection: close let the client know where the body ends.
                // The socket is closed right after the write.
                s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        });
    }
    QString adres() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_serwer.serverPort()); }
    QString sciezka;

private:
    QTcpServer m_serwer;
};

bool nowaWersja(const QString &serwer, const QString &wersja)
{
    TSprawdzanieWersji s;
    bool nowa = false, koniec = false;
    QEventLoop petla;
    QObject::connect(&s, &TSprawdzanieWersji::NowaWersja, [&] { nowa = true; });
    QObject::connect(&s, &TSprawdzanieWersji::Zakonczono, [&] {
        koniec = true;
        petla.quit();
    });
    // Bounds the wait if Zakonczono never comes; EXPECT_TRUE(koniec) then fails.
    QTimer::singleShot(15000, &petla, &QEventLoop::quit);
    s.Sprawdz(serwer, wersja);
    // If Zakonczono was already emitted inside Sprawdz, koniec is set and the loop is skipped;
    // exec() would otherwise wait for the timer.
    if (!koniec)
        petla.exec();
    EXPECT_TRUE(koniec);
    return nowa;
}

TEST(NowaWersja, OnlyADifferentBodyMeansANewVersion)
{
    struct Case
    {
        int status;
        const char *body;
        bool nowa;
    };
    // The body is compared with the installed version as it stands, so only a byte-for-byte equal
    // 200 reply means no news.
    const Case cases[] = {
        {200, "2018.1.0.3", false},
        {200, "2018.1.0.3\n", true}, // line ends count
        {200, "2018.1.0.4", true},
        {404, "2018.1.0.4", false},  // errors are ignored
        {500, "", false},
    };
    for (const Case &c : cases) {
        SerwerTestowy serwer(c.status, c.body);
        EXPECT_EQ(nowaWersja(serwer.adres(), QStringLiteral("2018.1.0.3")), c.nowa) << c.body;
        EXPECT_EQ(serwer.sciezka, QStringLiteral("/version/trasomat2018/1/version.txt"));
    }
}

TEST(NowaWersja, NoServerIsNoNews)
{
    // Port 0 of the loopback: no process can listen there, so the connection is refused at once.
    EXPECT_FALSE(nowaWersja(QStringLiteral("http://127.0.0.1:0"), QStringLiteral("2018.1.0.3")));
    // An empty server address must also end the check with no news.
    EXPECT_FALSE(nowaWersja(QString(), QStringLiteral("2018.1.0.3")));
}

} // namespace
