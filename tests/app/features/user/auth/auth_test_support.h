#pragma once
// What the sign-in tests share: the toasts a window showed (kind, text, time on screen),
// the browser's part of the Google sign-in on the local consent page, and the link of the
// newest mail in the local backend's outbox.

#include "platform/json/json.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/http_probe.h"
#include "support/local_session.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrlQuery>

namespace kelvra::test {

struct ShownToast {
    ui::ToastKind kind;
    QString message;
    qint64 durationMs;
};

struct ToastLog {
    explicit ToastLog(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                shown.push_back({card->toast().kind, card->toast().message, qint64(card->toast().duration.count())});
        });
    }
    [[nodiscard]] QStringList messages() const
    {
        QStringList out;
        for (const ShownToast &t : shown)
            out << t.message;
        return out;
    }
    QPointer<ui::ToastPresenter> presenter;
    std::vector<ShownToast> shown;
};

// The browser on the consent page: picks the first test account (or refuses), then brings
// the answer to the loopback listener. False when a step did not answer as a browser expects.
inline bool answerGoogleConsent(const QUrl &authorize, bool pickAccount)
{
    const auto toConsent = probeGet(authorize);
    if (toConsent.status != 302)
        return false;
    const auto page = probeGet(QUrl(QString::fromLatin1(toConsent.location)));
    static const QRegularExpression link(QStringLiteral("<a class=\"(conta|recusar)\" href=\"([^\"]+)\""));
    QString choice;
    for (auto it = link.globalMatch(QString::fromUtf8(page.body)); it.hasNext() && choice.isEmpty();) {
        const auto m = it.next();
        if ((m.captured(1) == QLatin1String("conta")) == pickAccount)
            choice = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText();
    }
    if (choice.isEmpty())
        return false;
    const auto back = probeGet(QUrl(choice));
    QUrl toListener(QString::fromLatin1(back.location));
    toListener.setHost(QStringLiteral("127.0.0.1"));
    return probeGet(toListener).status == 200;
}

// The link of the newest mail of that kind to the address; empty when there is none.
inline QUrl newestMailLink(const LocalSession &session, const QString &email, const QString &kind)
{
    QUrl url = session.backend().baseUrl().resolved(QUrl(QStringLiteral("/__test/outbox")));
    url.setQuery(QStringLiteral("email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)));
    const auto reply = probeGet(url);
    const auto doc = parseJson(reply.body);
    if (!doc || !doc->contains("messages"))
        return {};
    QUrl found;
    for (const Json &m : (*doc)["messages"]) {
        if (readString(m, "kind") == kind)
            found = QUrl(readString(m, "link"));
    }
    return found;
}

inline int mailCount(const LocalSession &session, const QString &email)
{
    QUrl url = session.backend().baseUrl().resolved(QUrl(QStringLiteral("/__test/outbox")));
    url.setQuery(QStringLiteral("email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)));
    const auto doc = parseJson(probeGet(url).body);
    return doc && doc->contains("messages") ? int((*doc)["messages"].size()) : -1;
}

} // namespace kelvra::test
