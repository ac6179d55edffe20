#pragma once

#include <QList>
#include <QString>

// Records every pop-up and answers questions from a script instead of showing modal boxes; the
// real boxes come back when it is destroyed.
class PopUpRecorder
{
public:
    struct Message
    {
        QString title;
        QString text;
        int level;
    };

    PopUpRecorder();
    ~PopUpRecorder();

    // Answers given to the next questions in turn; with none left, the default index.
    QList<int> answers;
    QList<Message> messages;
    QList<QString> questions;

    bool contains(const QString &text) const;
};
