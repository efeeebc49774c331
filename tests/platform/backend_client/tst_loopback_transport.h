/*
 * Declares a Qt Test class: the test runner calls its private slots in order of declaration, and a
 * slot ending in `_data` fills the table of rows its namesake is then run with, once per row.
 */
#pragma once

#include <QObject>

class TestLoopbackTransport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesWhatQtNetworkWrites_data();
    void writesWhatQtNetworkWrites();
    void readsRepliesAsQtNetworkReadsThem_data();
    void readsRepliesAsQtNetworkReadsThem();
    void keepsConnectionsAndRenewsClosedOnes();
    void resendsOnlyWhatTheServerCannotHaveActedOn_data();
    void resendsOnlyWhatTheServerCannotHaveActedOn();
    void endsQuietlyWhenItsWaitIsEnded();
    void followsRedirectsAsQtNetworkDoes_data();
    void followsRedirectsAsQtNetworkDoes();
    void picksTheTransportByOrigin_data();
    void picksTheTransportByOrigin();
};
