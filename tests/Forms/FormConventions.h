#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QLayout>
#include <QList>
#include <QMetaMethod>
#include <QPair>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

// What the generated forms of the design-data dialogs share, read back from a built dialog: the
// nesting of their layouts, the wording of their spacers and frames, and the texts they translate.

// A layout as "name[item, item, ...]": widgets by object name, a sunken horizontal line as
// "name(line)", and spacers as "<->WxH" (expanding horizontally, minimum vertically), "|WxH|"
// (minimum horizontally, expanding vertically) or "|fixed WxH|" (minimum, fixed). Any other
// spacer shows its policies, so that it fails the comparison.
inline QString formLayoutTree(const QLayout *layout)
{
    QStringList items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (const QLayout *inner = item->layout()) {
            items.append(formLayoutTree(inner));
        } else if (const QWidget *widget = item->widget()) {
            const auto *frame = qobject_cast<const QFrame *>(widget);
            const bool line = frame && QByteArray(widget->metaObject()->className()) == "QFrame" &&
                              frame->frameShape() == QFrame::HLine && frame->frameShadow() == QFrame::Sunken;
            items.append(widget->objectName() + (line ? QStringLiteral("(line)") : QString()));
        } else if (QSpacerItem *spacer = item->spacerItem()) {
            const QSizePolicy policy = spacer->sizePolicy();
            const QString size =
                QStringLiteral("%1x%2").arg(spacer->sizeHint().width()).arg(spacer->sizeHint().height());
            if (policy.horizontalPolicy() == QSizePolicy::Expanding &&
                policy.verticalPolicy() == QSizePolicy::Minimum)
                items.append(QStringLiteral("<->") + size);
            else if (policy.horizontalPolicy() == QSizePolicy::Minimum &&
                     policy.verticalPolicy() == QSizePolicy::Expanding)
                items.append(QLatin1Char('|') + size + QLatin1Char('|'));
            else if (policy.horizontalPolicy() == QSizePolicy::Minimum &&
                     policy.verticalPolicy() == QSizePolicy::Fixed)
                items.append(QStringLiteral("|fixed ") + size + QLatin1Char('|'));
            else
                items.append(QStringLiteral("spacer %1 %2/%3")
                                 .arg(size)
                                 .arg(int(policy.horizontalPolicy()))
                                 .arg(int(policy.verticalPolicy())));
        }
    }
    return layout->objectName() + QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Records every text translated while it is installed, with its context.
class FormTranslationRecorder : public QTranslator
{
public:
    FormTranslationRecorder() { QCoreApplication::installTranslator(this); }
    ~FormTranslationRecorder() override { QCoreApplication::removeTranslator(this); }
    FormTranslationRecorder(const FormTranslationRecorder &) = delete;
    FormTranslationRecorder &operator=(const FormTranslationRecorder &) = delete;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        m_Texts.append({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
        return QString();
    }

    // The texts translated in the context, in order.
    QStringList texts(const QString &context) const
    {
        QStringList found;
        for (const auto &text : std::as_const(m_Texts))
            if (text.first == context)
                found.append(text.second);
        return found;
    }
    QStringList contexts() const
    {
        QStringList found;
        for (const auto &text : std::as_const(m_Texts))
            if (!found.contains(text.first))
                found.append(text.first);
        return found;
    }

private:
    mutable QList<QPair<QString, QString>> m_Texts;
};

// The slots named "on_<object>_<signal>" of the dialog whose object it has not got.
inline QStringList formSlotsWithoutObject(const QDialog *dialog)
{
    QStringList missing;
    const QMetaObject *meta = dialog->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QString name = QString::fromLatin1(meta->method(i).name());
        if (!name.startsWith(QStringLiteral("on_")))
            continue;
        const QString objectName = name.mid(3, name.lastIndexOf(QLatin1Char('_')) - 3);
        if (!dialog->findChild<QObject *>(objectName))
            missing.append(name);
    }
    return missing;
}
