/*
 * Declares the Qt Test slots for the client's local tests; Qt Test runs them in declaration order
 * and calls each slot ending in _data first, to fill the table for the slot named without that
 * suffix.
 */
#pragma once

#include <QObject>

class TestBackendClientLocal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signUpSignInRefreshSignOut();
    void timerRenewsShortLivedTokens();
    void sessionAcrossRestarts_data();
    void sessionAcrossRestarts();
    void refreshOutcomes_data();
    void refreshOutcomes();
    void offlineSignOutStillSignsOut();
    void filtersRoundTrip_data();
    void filtersRoundTrip();
    void singleRowReads();
    void writesRoundTrip();
    void remoteProcedures_data();
    void remoteProcedures();
    void passwordRecoveryLink();
    void providerSignIn_data();
    void providerSignIn();
    void oneTimeCodeSignIn();
};
