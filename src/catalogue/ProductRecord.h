#pragma once

#include <QString>

#include <array>

// One row of the result list: a catalogue product, a customer-key variant, a
// discontinued product or a user product, or a child row under one of them.
// Every part of the program reads products from these records, never from the
// tables.
struct ProductRecord
{
    bool hasAccessories = false;
    QString partNo;
    QString typeCode;
    QString packingUnit;
    qint32 sortKey = 0;
    QString photoId;
    QString pictureId;
    QString symbolId;
    // "" ordinary, "X"/"L"/"R" variable length, "F" configurable, "O" discontinued,
    // "A" user product, "T" customer-key variant; other short codes pass through.
    QString kind;
    QString descriptionNo;
    QString rangeMark; // "A" core range, else the kind or "W"; "Y" discontinued; "C"/"Z" user products
    QString description;
    QString extra;
    QString documentRef;
    bool isGroupRow = false;
    bool isAccessoryRow = false;
    std::array<qint16, 10> catalogueNodes{}; // [0] is the source number
    std::array<QString, 9> addInfo;
    std::array<bool, 9> inFilter{};
    QString customerNo; // kind "T": the customer's own number the row stands for

    qint16 sourceNo() const { return catalogueNodes[0]; }
    bool isChildRow() const { return isGroupRow || isAccessoryRow; }
    // "L" and "R" behave like "X" everywhere.
    bool isVariableLength() const { return kind == u"X" || kind == u"L" || kind == u"R"; }
};

// Removes leading "0" characters but never the last character.
QString trimLeadingZeros(const QString &text);
