/*
 * Holds the look of a cell as plain fields that compare and hash by content, so a format can serve
 * as a key. Setters change one field at a time; two formats that end in the same state are equal
 * whatever the order of the calls. The zero value of each enum, the font size 0 and the empty
 * number format stand for "not set". Equality takes in new fields by itself, while qHash lists its
 * fields by hand.
 */
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

// The look of a workbook cell: font weight, slant and size, wrapping, alignment, the four borders and the
// number format. A value type; properties left unset stay the spreadsheet's defaults. The workbook
// keeps one copy of each distinct format.
class Export_Format
{
public:
    // One byte wide, like the two alignment enums below; qHash gives each of these fields a byte
    // of its own.
    enum BorderStyle : quint8
    {
        BorderNone = 0,
        BorderThin,
        BorderMedium,
        BorderDouble,
    };
    enum HorizontalAlignment : quint8
    {
        AlignHNone = 0,
        AlignLeft,
        AlignHCenter,
        AlignRight,
    };
    enum VerticalAlignment : quint8
    {
        AlignVNone = 0,
        AlignTop,
        AlignVCenter,
        AlignBottom,
    };

    void setFontBold(bool bold)
    {
        m_Bold = bold;
    }
    void setFontItalic(bool italic)
    {
        m_Italic = italic;
    }
    void setFontSize(double size)
    {
        m_FontSize = size;
    }
    void setTextWrap(bool wrap)
    {
        m_TextWrap = wrap;
    }
    void setHorizontalAlignment(HorizontalAlignment alignment)
    {
        m_HorizontalAlignment = alignment;
    }
    void setVerticalAlignment(VerticalAlignment alignment)
    {
        m_VerticalAlignment = alignment;
    }
    void setTopBorderStyle(BorderStyle style)
    {
        m_Top = style;
    }
    void setLeftBorderStyle(BorderStyle style)
    {
        m_Left = style;
    }
    void setRightBorderStyle(BorderStyle style)
    {
        m_Right = style;
    }
    void setBottomBorderStyle(BorderStyle style)
    {
        m_Bottom = style;
    }
    // Overwrites the four sides at once, so a side that should differ has to be set after this
    // call.
    void setBorderStyle(BorderStyle style)
    {
        m_Top = m_Left = m_Right = m_Bottom = style;
    }
    void setNumberFormat(const QString &format)
    {
        m_NumberFormat = format;
    }

    bool fontBold() const
    {
        return m_Bold;
    }
    bool fontItalic() const
    {
        return m_Italic;
    }
    // 0 leaves the default size.
    double fontSize() const
    {
        return m_FontSize;
    }
    bool textWrap() const
    {
        return m_TextWrap;
    }
    HorizontalAlignment horizontalAlignment() const
    {
        return m_HorizontalAlignment;
    }
    VerticalAlignment verticalAlignment() const
    {
        return m_VerticalAlignment;
    }
    BorderStyle topBorderStyle() const
    {
        return m_Top;
    }
    BorderStyle leftBorderStyle() const
    {
        return m_Left;
    }
    BorderStyle rightBorderStyle() const
    {
        return m_Right;
    }
    BorderStyle bottomBorderStyle() const
    {
        return m_Bottom;
    }
    QString numberFormat() const
    {
        return m_NumberFormat;
    }

    // Member by member, with the font size compared exactly.
    bool operator==(const Export_Format &other) const = default;

private:
    double m_FontSize = 0.0;
    QString m_NumberFormat;
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_TextWrap = false;
    HorizontalAlignment m_HorizontalAlignment = AlignHNone;
    VerticalAlignment m_VerticalAlignment = AlignVNone;
    BorderStyle m_Top = BorderNone;
    BorderStyle m_Left = BorderNone;
    BorderStyle m_Right = BorderNone;
    BorderStyle m_Bottom = BorderNone;

    friend size_t qHash(const Export_Format &format, size_t seed = 0)
    {
        // Packs the flags and enums into separate bits: bold is bit 0, wrap bit 1, italic bit 56,
        // and each enum starts a byte between them. Bold, wrapped and AlignHCenter give 1 + 2 + (2
        // << 8) = 515. The casts come before the shifts because a shift by 32 or more would not
        // fit an int.
        const quint64 flags = quint64(format.m_Bold) | quint64(format.m_TextWrap) << 1 |
                              quint64(format.m_HorizontalAlignment) << 8 |
                              quint64(format.m_VerticalAlignment) << 16 | quint64(format.m_Top) << 24 |
                              quint64(format.m_Left) << 32 | quint64(format.m_Right) << 40 |
                              quint64(format.m_Bottom) << 48 | quint64(format.m_Italic) << 56;
        return qHashMulti(seed, flags, format.m_FontSize, format.m_NumberFormat);
    }
};
