/*
 * Stores the file path of an image and the values that place it on the plan. The setters store
 * what they are given without clamping or redrawing, so ranges such as that of the opacity are up
 * to the caller.
 */
#include "Data_Component_Image.h"

#include "CallTraceGuard.h"

// Every creator writes the placement before the image is drawn; until then it stands unrotated,
// at full size and fully opaque, as added by hand.
Data_Component_Image::Data_Component_Image()
    : Data_Component(CALL_TRACE_INIT(ComponentType::Image)),
      m_ImageAddedMethod(ImageAddedMethodCodes::AddedManually), m_Position(0.0, 0.0), m_Rotation(0.0),
      m_Scale(1.0), m_Opacity(1.0)
{
}

Data_Component_Image::~Data_Component_Image()
{
    CALL_TRACE_GUARD();
}

QString Data_Component_Image::filepath() const
{
    CALL_TRACE_GUARD();
    return m_Filepath;
}

void Data_Component_Image::setFilepath(const QString &filepath)
{
    CALL_TRACE_GUARD();
    m_Filepath = filepath;
}

QString Data_Component_Image::filename() const
{
    CALL_TRACE_GUARD();
    // Without a "/" lastIndexOf gives -1, so the part starts at 0 and the whole path comes back.
    // For "plans/site.png" the last "/" is at 5 and the part from 6 on is "site.png". A path that
    // ends in "/" gives an empty name.
    return m_Filepath.mid(m_Filepath.lastIndexOf(QLatin1Char('/')) + 1);
}

QPointF Data_Component_Image::position() const
{
    CALL_TRACE_GUARD();
    return m_Position;
}

void Data_Component_Image::setPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    m_Position = position;
}

double Data_Component_Image::rotation() const
{
    CALL_TRACE_GUARD();
    return m_Rotation;
}

void Data_Component_Image::setRotation(double rotation)
{
    CALL_TRACE_GUARD();
    m_Rotation = rotation;
}

double Data_Component_Image::scale() const
{
    CALL_TRACE_GUARD();
    return m_Scale;
}

void Data_Component_Image::setScale(double scale)
{
    CALL_TRACE_GUARD();
    m_Scale = scale;
}

double Data_Component_Image::opacity() const
{
    CALL_TRACE_GUARD();
    return m_Opacity;
}

void Data_Component_Image::setOpacity(double opacity)
{
    CALL_TRACE_GUARD();
    m_Opacity = opacity;
}
