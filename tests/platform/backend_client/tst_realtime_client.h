/*
 * Lists the realtime client's tests as private slots, which Qt Test runs in the order declared,
 * repeating lostConnectionRejoins once for each row its _data slot adds.
 */
#pragma once

#include <QObject>

class TestRealtimeClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsChangesOfEveryKind();
    void twoChannelsShareOneSocket();
    void refusedJoinReportsAndRetries();
    void unansweredJoinTimesOut();
    void lostConnectionRejoins_data();
    void lostConnectionRejoins();
    void wireFramesAndTokenPush();
    void tokenRefreshKeepsChannelAndSignOutClosesIt();
    void channelsLiveAsLongAsTheirToken();
    void renewalDuringAJoinReachesTheServer();
    void removingChannels();
};
