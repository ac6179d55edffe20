#pragma once

#include <QString>
#include <QtGlobal>

// One design storm event: i = A / (t + B)^C with t in minutes. A stays in the project's intensity
// unit (mm/h metric, in/h imperial); the equation form and the time unit only say how the user
// entered it. The project file reader fills the members directly.
class Data_Storm_IDFRecord
{
public:
    enum IdfEquation : quint16
    {
        Equation_AOverTPowC = 0,      // "I = A/t^C", stored with B = 0
        Equation_AOverTPlusBPowC = 1, // "I = A/(t+B)^C"
    };
    enum IdfEquationTimeUnit : quint16
    {
        TimeUnit_Minutes = 1,
        TimeUnit_Hours = 2,
    };

    Data_Storm_IDFRecord();

    QString name() const;
    void setName(const QString &name);
    QString RModifier() const;
    void setRModifier(const QString &rModifier);
    double A() const;
    double B() const;
    double C() const;
    quint16 idfEquation() const
    {
        return m_IdfEquation;
    }
    void setIdfEquation(quint16 idfEquation)
    {
        m_IdfEquation = idfEquation;
    }
    quint16 idfEquationTimeUnit() const
    {
        return m_IdfEquationTimeUnit;
    }
    void setIdfEquationTimeUnit(quint16 timeUnit)
    {
        m_IdfEquationTimeUnit = timeUnit;
    }

    // Reads the time unit, so set it first: any unit but minutes is taken as hours.
    void setParameters_ConvertUserToInternal(double a, double b, double c);
    void getParameters_ConvertInternalToUser(double &a, double &b, double &c) const;

    QString m_Name;
    double m_A = 0.0;
    double m_B = 0.0;
    double m_C = 0.0;
    // Runoff-coefficient adjustment in the variable R; empty for none.
    QString m_RModifier;
    quint16 m_IdfEquation = Equation_AOverTPlusBPowC;
    quint16 m_IdfEquationTimeUnit = TimeUnit_Minutes;
};
