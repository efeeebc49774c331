#pragma once
// The optional room title: one line of at most 100 characters with a counter, the
// automatic title as placeholder, the help line while the trimmed title is empty, and
// the host's error under the field (red border). The field keeps its own text after
// the first fill.

#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class ConfigTextField;

struct ConfigTitleValues {
    QString title;
    std::optional<QString> error;
    QString hint; // the automatic title
};

class ConfigTitleField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTitleChars = 100;

    explicit ConfigTitleField(QWidget *parent = nullptr);

    std::function<void(const QString &)> onChanged;

    void setValues(const ConfigTitleValues &values);
    [[nodiscard]] ConfigTextField *field() const { return m_field; }

private:
    ConfigTextField *m_field = nullptr;
};

} // namespace kelvra
