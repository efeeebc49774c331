/*
 * Lists the backend client's unit tests as private slots, which Qt Test finds through the
 * meta-object and runs in the order declared here. A slot ending in _data fills the table for the
 * slot of the same name without that suffix, which then runs once for each row.
 */
#pragma once

#include <QObject>

class TestBackendClientUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    /* The two names of a pair must stay in step: a renamed test slot no longer gets its rows. */
    void pkceFollowsTheStandard();
    void requestsFollowTheRestGrammar_data();
    void requestsFollowTheRestGrammar();
    void resultsTakeTheAskedShape_data();
    void resultsTakeTheAskedShape();
    void errorsAreReadFromEveryReplyShape_data();
    void errorsAreReadFromEveryReplyShape();
    void refreshScheduleRules_data();
    void refreshScheduleRules();
    void refreshRetryAndRejectionRules();
    void refreshTimerFollowsTheInjectedClock_data();
    void refreshTimerFollowsTheInjectedClock();
    void timedRefreshOutcomes_data();
    void timedRefreshOutcomes();
    void dataCallsCarryAFreshUserToken();
    void concurrentRenewalsShareOneRequest();
    void callbackUrls_data();
    void callbackUrls();
    void fileSecretStoreIsOwnerOnly();
    void sessionFilesDropLeftoversOfInterruptedSaves_data();
    void sessionFilesDropLeftoversOfInterruptedSaves();
    void sessionRecordIsTheOwnersAlone();
    void preferredSecretStoreFallsBackAndMovesOver();
    void fallbackNoticeIsPrintedOncePerInstallation();
    void defaultStorageKeepsTokensOutOfThePlainFile();
    void keychainAnswersOrGivesUpQuickly();
    void transportTellsTimeoutsFromRefusals_data();
    void transportTellsTimeoutsFromRefusals();
};
