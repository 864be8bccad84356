#include "platform/net/network_information_monitor.h"
#include "support/test_main.h"

#include <QTest>

using Connection = ConnectivityMonitor::Connection;
using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

class NetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a backend that says "disconnected" may raise the barrier without a probe; anything it
    // cannot tell must leave the decision to the back-end's answer.
    void connectionsFromNetworkInformation_data()
    {
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<Medium>("medium");
        QTest::addColumn<QList<Connection>>("connections");

        QTest::newRow("disconnected") << Reachability::Disconnected << Medium::Unknown
                                      << QList<Connection>{Connection::None};
        QTest::newRow("disconnected, stale medium") << Reachability::Disconnected << Medium::WiFi
                                                    << QList<Connection>{Connection::None};
        QTest::newRow("online over ethernet") << Reachability::Online << Medium::Ethernet
                                              << QList<Connection>{Connection::Ethernet};
        QTest::newRow("online over wifi") << Reachability::Online << Medium::WiFi << QList<Connection>{Connection::WiFi};
        QTest::newRow("online over cellular") << Reachability::Online << Medium::Cellular
                                              << QList<Connection>{Connection::Mobile};
        QTest::newRow("online over bluetooth") << Reachability::Online << Medium::Bluetooth
                                               << QList<Connection>{Connection::Bluetooth};
        QTest::newRow("local network only") << Reachability::Local << Medium::WiFi << QList<Connection>{Connection::WiFi};
        QTest::newRow("site only") << Reachability::Site << Medium::Ethernet << QList<Connection>{Connection::Ethernet};
        QTest::newRow("unknown reachability") << Reachability::Unknown << Medium::Unknown
                                              << QList<Connection>{Connection::Other};
    }

    void connectionsFromNetworkInformation()
    {
        QFETCH(Reachability, reachability);
        QFETCH(Medium, medium);
        QFETCH(QList<Connection>, connections);
        QCOMPARE(NetworkInformationMonitor::connectionsFor(reachability, medium), connections);
    }

    // Whatever backend this machine has (or none), the monitor answers with at least one entry,
    // before it loads the backend and after.
    void monitorAnswersOnAnyMachine_data()
    {
        QTest::addColumn<bool>("watching");
        QTest::newRow("before the backend") << false;
        QTest::newRow("following the backend") << true;
    }

    void monitorAnswersOnAnyMachine()
    {
        QFETCH(bool, watching);
        NetworkInformationMonitor monitor;
        if (watching)
            monitor.watch();
        QVERIFY(!monitor.current().isEmpty());
    }
};

TESSALY_GUILESS_TEST(NetTest)
#include "test_net.moc"
