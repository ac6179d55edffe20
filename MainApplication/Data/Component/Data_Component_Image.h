#pragma once

#include "Data/Component/Data_Component.h"

#include <QPointF>
#include <QString>

// How an image came into the project; written to the project file as it is.
using ImageAddedMethod = quint16;
namespace ImageAddedMethodCodes {
enum : ImageAddedMethod
{
    AddedManually = 0,
    PlottedFromAutoCad = 1,
};
} // namespace ImageAddedMethodCodes

// A background image under the plan; owned by the project's image manager, shown by scenarios.
// The plan mirrors the pixmap top to bottom and applies position, scale, rotation and opacity.
class Data_Component_Image : public Data_Component
{
public:
    Data_Component_Image();
    ~Data_Component_Image() override;

    // Full path with "/" as separator.
    QString filepath() const;
    void setFilepath(const QString &filepath);
    // The part after the last "/"; the whole path when it has none.
    QString filename() const;
    QPointF position() const;
    void setPosition(const QPointF &position);
    // Degrees.
    double rotation() const;
    void setRotation(double rotation);
    double scale() const;
    void setScale(double scale);
    // 0 to 1.
    double opacity() const;
    void setOpacity(double opacity);
    ImageAddedMethod imageAddedMethod() const
    {
        return m_ImageAddedMethod;
    }

    // Stored by the creator and the project file reader.
    ImageAddedMethod m_ImageAddedMethod;

private:
    QString m_Filepath;
    QPointF m_Position;
    double m_Rotation;
    double m_Scale;
    double m_Opacity;
};
