#pragma once
// Helpers of the invitation and joining tests: the packed fonts, a press the way a
// pointer makes it, a window at one of the three sizes the screens are drawn at, and a
// waiting group room hosted by another student, created through the host's own token.

#include "app/features/screens/simulations/room_peers.h"
#include "core/app/app_paths.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "platform/ui/fonts.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QTest>
#include <QWidget>

namespace kelvra::test {

// The packed fonts, and the data folder the brand artwork comes from.
inline bool loadJoinFonts()
{
    AppPaths::setDataFolder(buildDataPath());
    return ui::loadKitFonts(buildDataPath(u"fonts"));
}

// A local backend with the edge service the preview and the olympiad list come from.
inline bool startJoinSession(LocalSession &session)
{
    if (!session.start())
        return false;
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    OlympiadsService::instance().resetForTests();
    return true;
}

inline void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

inline QSize screenSize(int width)
{
    return {width, width >= 1440 ? 900 : width >= 1024 ? 768 : 844};
}

struct HostedRoom {
    RoomPeer host;
    QString roomId;
    QString code;
};

// A waiting olympiad room of a new student `name`, for maxMembers members; empty ids
// when it could not be made.
inline HostedRoom hostGroupRoom(LocalSession &session, const char *name, qint64 maxMembers, const QString &title = QStringLiteral("Revisão de Física"))
{
    HostedRoom out;
    out.host = signUpRoomPeer(session, name, QString::fromLatin1(name).toUpper());
    auto list = runTask(OlympiadsService::instance().getStudyList());
    if (out.host.id.isEmpty() || !list.finished() || list.failed() || list.value().isEmpty())
        return out;
    const Json config{{"simulation_type", "olympiad"}, {"olympiad_id", list.value().first().id},
                      {"olympiad_name", list.value().first().shortName}, {"title", title}, {"question_count", 5},
                      {"duration_seconds", 1800}, {"max_members", maxMembers}, {"mode", "classic"}};
    const Json reply = roomPeerRpc(session, out.host, "create_room", Json{{"p_config", config}});
    out.roomId = readString(reply, "room_id");
    out.code = readString(reply, "code");
    return out;
}

} // namespace kelvra::test
