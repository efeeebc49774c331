/*
 * Wraps a single-line text field and passes its edits on to the host, choosing the help line from
 * the title as it changes.
 */
#include "features/screens/simulations/widgets/config/config_title_field.h"

#include "features/screens/simulations/widgets/config/config_text_field.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
QString titleHelp(const QString &title)
{
    // A title of spaces alone trims to nothing, so it still shows the help.
    return title.trimmed().isEmpty() ? QStringLiteral("Opcional. Em branco, a sala usa o nome acima.") : QString();
}
} // namespace

ConfigTitleField::ConfigTitleField(QWidget *parent) : QWidget(parent)
{
    m_field = new ConfigTextField({.maxChars = kMaxTitleChars, .multiLine = false, .counter = true});
    m_field->onChanged = [this](const QString &text) {
        // The help line follows the field at once; the host's error comes with its next values.
        m_field->setHelp(titleHelp(text));
        if (onChanged)
            onChanged(text);
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_field);
}

void ConfigTitleField::setValues(const ConfigTitleValues &values)
{
    // Only this call is limited to the first time; placeholder, error and help are applied on each
    // push. A non-empty first title also passes through the handler above and so reaches
    // onChanged.
    m_field->fill(values.title);
    m_field->setPlaceholder(values.hint);
    m_field->setError(values.error);
    m_field->setHelp(titleHelp(values.title));
}

} // namespace kelvra

#include "moc_config_title_field.cpp"
