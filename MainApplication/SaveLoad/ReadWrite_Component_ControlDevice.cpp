/*
 * Saves and loads a control device as a base section plus sections added at versions 1, 3 and 4.
 * The sections copy the component's values into locals, run them through the buffer in file order,
 * check the codes and, when reading, set the values back. The upgrade step gives fixed defaults to
 * the fields of sections that an older file does not hold. References to the link, the conduit and
 * the rating curve are lenient, so a missing one does not fail the device.
 */
#include "SaveLoad/ReadWrite_Component_ControlDevice.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_RatingCurve.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

// The numbers are the minor versions that introduced the sections. There is no entry for 2, so a
// version 2 file has the same sections as a version 1 file.
bool SaveLoadManager::ReadWrite::Component::ControlDevice::exec(Data_Component_ControlDevice *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_ControlDevice>(
        __LINE__, component, {{0, &v0}, {1, &v1}, {3, &v3}, {4, &v4}}, &updateOlderFileVersionOnRead);
}

// The order of the buffer calls fixes the layout of the base section in the file. A new field
// needs a section of its own with a new version number, or older files would be read out of step.
bool SaveLoadManager::ReadWrite::Component::ControlDevice::v0(Data_Component_ControlDevice *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONTROL DEVICE v0"), __LINE__);
    QPointF position = component->position();
    double diameter = component->diameter();
    double width = component->width();
    double height = component->height();
    double invert = component->invert_Stored();
    double orificeCoef = component->orificeCoef();
    double weirCoef = component->weirCoef();
    quint16 controlType = component->controlType();
    quint16 orificeGeometry = component->orificeGeometry();
    quint16 orificeOrientation = component->orificeOrientation();
    quint16 weirGeometry = component->weirGeometry();
    field_QPointF(__LINE__, "controlDevice->m_Position", &position);
    field_qreal(__LINE__, "controlDevice->m_Diameter", &diameter);
    field_qreal(__LINE__, "controlDevice->m_Width", &width);
    field_qreal(__LINE__, "controlDevice->m_Height", &height);
    field_qreal(__LINE__, "controlDevice->m_Invert", &invert);
    field_qreal(__LINE__, "controlDevice->m_OrificeCoef", &orificeCoef);
    field_qreal(__LINE__, "controlDevice->m_WeirCoef", &weirCoef);
    // The four codes travel as plain 16-bit numbers, which can hold values that mean nothing to
    // the device. That is why they are checked below before they are used.
    field_quint16(__LINE__, "(quint16)controlDevice->m_ControlType", &controlType, "controlType");
    field_quint16(__LINE__, "(quint16)controlDevice->m_OrificeGeometry", &orificeGeometry, "orificeGeometry");
    field_quint16(__LINE__, "(quint16)controlDevice->m_OrificeOrientation", &orificeOrientation,
                  "orificeOrientation");
    field_quint16(__LINE__, "(quint16)controlDevice->m_WeirGeometry", &weirGeometry, "weirGeometry");
    using Field = FieldDomains::Field;
    // The four checks come before the references and the setters, so one refused code ends the
    // section with the component's fields untouched. The calls are made when writing too, not just
    // when reading.
    if (!FieldDomains::readAccepts(Field::ControlDeviceControlType, controlType) ||
        !FieldDomains::readAccepts(Field::ControlDeviceOrificeGeometry, orificeGeometry) ||
        !FieldDomains::readAccepts(Field::ControlDeviceOrificeOrientation, orificeOrientation) ||
        !FieldDomains::readAccepts(Field::ControlDeviceWeirGeometry, weirGeometry))
        return false;
    // The link reference works on the component's member itself, so it has no setter among those
    // below.
    ComponentReference::lenient<Data_Component_Link>(__LINE__, "controlDevice->m_Link", &component->m_Link,
                                                     "oldLinkPointer");
    // Unlike the link, the attached conduit passes through a local and is stored by its setter.
    // The local starts from the component's present value because the same call also writes it.
    Data_Component_Conduit *attachedTo = component->attachedToConduit();
    ComponentReference::lenient<Data_Component_Conduit>(__LINE__, "controlDevice->m_AttachedToConduit",
                                                        &attachedTo, "oldAttachedToConduitPointer");
    if (isReading()) {
        component->setPosition(position);
        component->setDiameter(diameter);
        component->setWidth(width);
        component->setHeight(height);
        component->setInvert(invert);
        component->setOrificeCoef(orificeCoef);
        component->setWeirCoef(weirCoef);
        component->setControlType(controlType);
        component->setOrificeGeometry(orificeGeometry);
        component->setOrificeOrientation(orificeOrientation);
        component->setWeirGeometry(weirGeometry);
        component->setAttachedToConduit(attachedTo);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::Component::ControlDevice::v1(Data_Component_ControlDevice *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONTROL DEVICE v1"), __LINE__);
    quint16 invertRelativeTo = component->invertRelativeTo();
    quint16 overflowRelativeTo = component->overflowRelativeTo();
    double overflowAdjustment = component->relativeOverflowElevationAdjustment();
    double overflowElevation = component->overflowElevation();
    field_quint16(__LINE__, "(quint16)controlDevice->m_InvertRelativeTo", &invertRelativeTo,
                  "invertRelativeTo");
    field_quint16(__LINE__, "(quint16)controlDevice->m_OverflowRelativeTo", &overflowRelativeTo,
                  "overflowRelativeTo");
    // The codes are checked as soon as both are through the buffer, ahead of the two elevations. A
    // refused code therefore ends the section before the rest of it is read and before any setter
    // runs.
    if (!FieldDomains::readAccepts(FieldDomains::Field::ControlDeviceInvertRelativeTo, invertRelativeTo) ||
        !FieldDomains::readAccepts(FieldDomains::Field::ControlDeviceOverflowRelativeTo, overflowRelativeTo))
        return false;
    field_qreal(__LINE__, "controlDevice->m_RelativeOverflowElevationAdjustment", &overflowAdjustment);
    field_qreal(__LINE__, "controlDevice->m_OverflowElevation", &overflowElevation);
    if (isReading()) {
        component->setInvertRelativeTo(invertRelativeTo);
        component->setOverflowRelativeTo(overflowRelativeTo);
        component->setRelativeOverflowElevationAdjustment(overflowAdjustment);
        component->setOverflowElevation(overflowElevation);
    }
    return true;
}

// The invert adjustment came two versions after the overflow adjustment in v1, so it has a section
// of its own. Files of versions 1 and 2 hold the invert reference code without it.
bool SaveLoadManager::ReadWrite::Component::ControlDevice::v3(Data_Component_ControlDevice *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONTROL DEVICE v3"), __LINE__);
    double invertAdjustment = component->relativeInvertElevationAdjustment();
    field_qreal(__LINE__, "controlDevice->m_RelativeInvertElevationAdjustment", &invertAdjustment);
    if (isReading())
        component->setRelativeInvertElevationAdjustment(invertAdjustment);
    return true;
}

bool SaveLoadManager::ReadWrite::Component::ControlDevice::v4(Data_Component_ControlDevice *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONTROL DEVICE v4"), __LINE__);
    double constantDischarge = component->constantDischarge();
    field_qreal(__LINE__, "controlDevice->m_ConstantDischarge", &constantDischarge);
    Data_RatingCurve *ratingCurve = component->ratingCurve();
    // A rating curve is not a component, so it goes through Reference and not ComponentReference.
    // The result is not looked at: a curve that cannot be resolved does not stop the discharge
    // from being stored.
    Reference::lenient<Data_RatingCurve>(__LINE__, "controlDevice->m_RatingCurve", &ratingCurve,
                                         "oldRatingCurvePointer");
    if (isReading()) {
        component->setConstantDischarge(constantDischarge);
        component->setRatingCurve(ratingCurve);
    }
    return true;
}

// Fills in the fields of the sections the file is too old to hold. The tests are independent, so
// their effects add up: a version 0 file takes all three blocks, while a version 2 file keeps its
// v1 values and gets the invert adjustment, discharge and rating curve defaults. The limits must
// match the version numbers in exec, or values just read would be overwritten.
void SaveLoadManager::ReadWrite::Component::ControlDevice::updateOlderFileVersionOnRead(
    Data_Component_ControlDevice *component)
{
    CALL_TRACE_GUARD();
    const int minor = s_FileVersion_Minor;
    if (minor < 1) {
        // A device from before version 1 has just a stored invert, so that invert is taken as a
        // fixed elevation and the overflow as relative to the top, both without adjustment.
        component->setInvertRelativeTo(InvertRelativeToCodes::FixedElevation);
        component->setOverflowRelativeTo(OverflowRelativeToCodes::Top);
        component->setRelativeOverflowElevationAdjustment(0.0);
        component->setOverflowElevation(0.0);
    }
    if (minor < 3)
        component->setRelativeInvertElevationAdjustment(0.0);
    if (minor < 4) {
        component->setConstantDischarge(0.0);
        component->setRatingCurve(nullptr);
    }
}
