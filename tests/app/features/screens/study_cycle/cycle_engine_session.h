#pragma once
// The cycle engine tests' world: an in-process local backend on a real SQLite file and a
// fixed server clock, students signed up over loopback, each procedure called as the
// client calls it, and every reply read through the client's cycle records (a reply a
// record cannot read fails the test; so does a value whose JSON type differs from the
// type the record writes back).

#include "../../../../local_backend/backend_fixture.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "core/models/study_cycle_parse_error.h"
#include "core/models/study_cycle_priority.h"
#include "features/screens/study_cycle/models/study_cycle_round_blocks.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/models/study_cycle_today.h"
#include "local_backend/rpc/study_cycle_credits.h"

#include <QTemporaryDir>
#include <QUuid>
#include <memory>

namespace kelvra::test {

struct Student {
    QString token;
    QString id;
};

// The first place where reply's JSON types differ from those of written (a record's write
// form of the same reply); empty when they agree. Null in written asks nothing.
inline QString shapeMismatch(const Json &reply, const Json &written, const QString &path = QStringLiteral("$"))
{
    auto kind = [](const Json &v) -> int {
        if (v.is_number_integer() || v.is_number_unsigned())
            return 1;
        if (v.is_number_float())
            return 2;
        return int(v.type()) + 10;
    };
    if (written.is_null())
        return {};
    if (kind(reply) != kind(written))
        return path + QStringLiteral(": sent ") + QString::fromStdString(reply.dump()).left(60) + QStringLiteral(", read back as ")
            + QString::fromStdString(written.dump()).left(60);
    if (written.is_object()) {
        for (auto it = written.begin(); it != written.end(); ++it) {
            const std::string key = it.key();
            if (!reply.contains(key))
                return path + QStringLiteral(".") + QString::fromStdString(key) + QStringLiteral(": missing");
            if (QString m = shapeMismatch(reply[key], it.value(), path + QStringLiteral(".") + QString::fromStdString(key)); !m.isEmpty())
                return m;
        }
    } else if (written.is_array()) {
        for (size_t i = 0; i < written.size() && i < reply.size(); ++i)
            if (QString m = shapeMismatch(reply[i], written[i], path + QStringLiteral("[%1]").arg(i)); !m.isEmpty())
                return m;
    }
    return {};
}

class CycleEngineSession {
public:
    CycleEngineSession()
    {
        backend::LocalBackendOptions options = BackendFixture::defaultOptions();
        options.dataFile = m_dir.filePath(QStringLiteral("cycle.sqlite3"));
        options.accessTokenLifetimeSec = 60 * 86400; // the script's clock runs over weeks
        m_fixture = std::make_unique<BackendFixture>(options, [](backend::ApiCatalogue &catalogue) {
            // The timer's linked-session seam, reached as the timer module will reach it.
            catalogue.addProcedure(QStringLiteral("test_credit_linked_study"),
                                   {{QStringLiteral("p_topic_id")}, {QStringLiteral("p_block_id")}, {QStringLiteral("p_seconds")}},
                                   [](backend::RpcCall &call) -> Json {
                                       return backend::cycle::creditLinkedStudy(call.db, call.requireUser(),
                                                                                readString(call.params, "p_topic_id"),
                                                                                readString(call.params, "p_block_id"),
                                                                                readInt(call.params, "p_seconds"), call.now);
                                   });
            catalogue.addProcedure(QStringLiteral("test_study_cycle_counter"), {{QStringLiteral("p_type")}}, [](backend::RpcCall &call) -> Json {
                return backend::cycle::studyCycleCounter(call.db, call.requireUser(), readString(call.params, "p_type"));
            });
        });
    }

    [[nodiscard]] bool started() const { return m_fixture->started; }
    BackendClient &client() { return *m_fixture->client; }

    Student signUp(const char *name)
    {
        const Json session = m_fixture->signUp(QStringLiteral("%1@kelvra.test").arg(QLatin1String(name)));
        return {BackendFixture::accessToken(session), BackendFixture::userId(session)};
    }

    // The server clock at a Brasília wall time (UTC−3).
    bool at(const QString &brasiliaWallTime)
    {
        QDateTime wall = QDateTime::fromString(brasiliaWallTime, Qt::ISODate);
        wall.setTimeSpec(Qt::UTC);
        return client().send({"PUT", QStringLiteral("/__test/clock"),
                              toJsonBytes(Json{{"now", wall.addSecs(3 * 3600).toString(Qt::ISODateWithMs)}})}).status == 200;
    }
    bool advanceMinutes(int minutes)
    {
        return client().send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", qint64(minutes) * 60000}})}).status == 200;
    }

    Reply call(const Student &s, const QString &name, const Json &params = Json::object())
    {
        return client().post(QStringLiteral("/rest/v1/rpc/") + name, params, s.token);
    }
    // A write that must succeed: its reply (null for none).
    Json write(const Student &s, const QString &name, const Json &params = Json::object())
    {
        const Reply r = call(s, name, params);
        if (r.status != 200 && r.status != 204) {
            QTest::qFail(qPrintable(QStringLiteral("%1 answered %2: %3").arg(name).arg(r.status).arg(QString::fromUtf8(r.body))),
                         __FILE__, __LINE__);
            return Json();
        }
        return r.status == 204 ? Json() : r.json();
    }
    // The code of a refusal; empty when the call was not refused as a business refusal.
    QString refusal(const Student &s, const QString &name, const Json &params)
    {
        const Reply r = call(s, name, params);
        const Json body = r.json();
        if (r.status != 400 || readString(body, "code") != QLatin1String("P0001"))
            return QStringLiteral("(%1 %2)").arg(r.status).arg(QString::fromUtf8(r.body.left(120)));
        return readString(body, "message");
    }

    // Reads through the client's records; a reply they cannot read fails the test.
    template<typename Record>
    std::optional<Record> read(const Json &reply, const char *what)
    {
        try {
            return Record::fromJson(reply);
        } catch (const StudyCycleParseError &e) {
            QTest::qFail(qPrintable(QStringLiteral("%1 unreadable: %2").arg(QLatin1String(what), e.message())), __FILE__, __LINE__);
            return std::nullopt;
        }
    }

    struct StateRead {
        Json json;
        StudyCycleState state;
    };
    StateRead state(const Student &s)
    {
        const Json reply = write(s, QStringLiteral("get_study_cycle_state"));
        const auto state = read<StudyCycleState>(reply, "state");
        if (state)
            checkShape(reply, state->toJson(), "state");
        return {reply, state.value_or(StudyCycleState{})};
    }
    StudyCycleRoundBlocks blocks(const Student &s, Json *raw = nullptr)
    {
        const Json reply = write(s, QStringLiteral("get_study_cycle_round_blocks"));
        if (raw)
            *raw = reply;
        checkBlockTypes(reply.value("blocks", Json()));
        return read<StudyCycleRoundBlocks>(reply, "round blocks").value_or(StudyCycleRoundBlocks{});
    }
    StudyCycleToday today(const Student &s)
    {
        const Json reply = write(s, QStringLiteral("get_study_cycle_today"));
        checkBlockTypes(reply.value("agenda", Json()));
        checkBlockTypes(reply.value("done_today", Json()));
        return read<StudyCycleToday>(reply, "today").value_or(StudyCycleToday{});
    }
    StudyCreditResult credit(const Json &reply)
    {
        for (const char *k : {"minutes", "xp", "mastered_xp", "round_xp"})
            if (!reply.value(k, Json()).is_number_integer())
                QTest::qFail(qPrintable(QStringLiteral("credit %1 is not an integer").arg(QLatin1String(k))), __FILE__, __LINE__);
        return read<StudyCreditResult>(reply, "credit").value_or(StudyCreditResult{});
    }
    StudyCheckinResult checkin(const Json &reply)
    {
        if (!reply.value("extra_blocks_added", Json()).is_number_integer())
            QTest::qFail("check-in extra_blocks_added is not an integer", __FILE__, __LINE__);
        return read<StudyCheckinResult>(reply, "check-in").value_or(StudyCheckinResult{});
    }

    void checkShape(const Json &reply, const Json &written, const char *what)
    {
        if (const QString m = shapeMismatch(reply, written); !m.isEmpty())
            QTest::qFail(qPrintable(QLatin1String(what) + QStringLiteral(" ") + m), __FILE__, __LINE__);
    }
    // Blocks have no write form: their numbers must be integers and their flags booleans.
    void checkBlockTypes(const Json &blocks)
    {
        if (!blocks.is_array())
            return;
        for (const Json &b : blocks) {
            for (const char *k : {"display_order", "planned_seconds", "actual_seconds", "skip_count", "timer_seconds"})
                if (!b.value(k, Json()).is_number_integer())
                    QTest::qFail(qPrintable(QStringLiteral("block %1 is not an integer").arg(QLatin1String(k))), __FILE__, __LINE__);
            for (const char *k : {"undoable", "checkin_pending", "is_commitment", "topic_implicit"})
                if (!b.value(k, Json()).is_boolean())
                    QTest::qFail(qPrintable(QStringLiteral("block %1 is not a boolean").arg(QLatin1String(k))), __FILE__, __LINE__);
        }
    }

    static QString otherId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<BackendFixture> m_fixture;
};

} // namespace kelvra::test
