/*
 * Names the line numbers, within one language block of the interface texts, that code reads
 * directly. Each value is an offset inside one row's block, numbered the same way as the line
 * argument of InterfaceTexts::text.
 */
#pragma once

// Lines of a language row of the interface texts that the program reads in
// code, rather than through a binding to an element.
namespace TextLine {
constexpr int LanguageName = 0;
constexpr int RotationAngle = 9;
constexpr int Length = 10;
constexpr int StrokeLength = 11;
constexpr int Language = 12;
constexpr int PartNoColumn = 14;
constexpr int TypeColumn = 15;
constexpr int DescriptionColumn = 16;
constexpr int Documentation = 17;
constexpr int DataSheet = 18;
constexpr int Accessories = 19;
constexpr int Cad = 20;
constexpr int Photo = 21;
constexpr int Symbol = 23;
constexpr int PackingUnitColumn = 24;
constexpr int Quantity = 25;
constexpr int SpareParts = 26;
constexpr int Manual = 27;
constexpr int RelDataSheet = 28;
constexpr int CopyToClipboard = 32;
constexpr int OnlineShop = 62;
constexpr int AlternativeShop = 63;
constexpr int AddToPartsList = 88;
constexpr int Basket = 89;
constexpr int KeyFeatures = 102;
constexpr int OnRequest = 116;
constexpr int ShippingDate = 117;
constexpr int DeliveryTime = 118;
constexpr int DiscontinuedBanner = 120;
constexpr int PartsList = 141;
constexpr int ShowPartsList = 142;
constexpr int HidePartsList = 143;
constexpr int DeleteAllEntries = 144;
constexpr int CopyTo = 147;
constexpr int Rename = 148;
constexpr int DeleteAllItems = 149;
constexpr int ConsolidateSameItems = 152;
constexpr int SortBy = 160;
constexpr int SavePartsList = 164;
constexpr int OpenPartsList = 165;
// The values are not in ascending order, so look through the whole list before giving a new name a
// number that may already be taken.
constexpr int SearchFor = 121;
constexpr int SearchFieldHint = 122;
constexpr int CoreRange = 123;
constexpr int Configurable = 124;
constexpr int VariableLength = 125;
constexpr int Discontinued = 126;
constexpr int WithLineNumbers = 194;
constexpr int ColourCodes = 195;
constexpr int CountryName = 202;
constexpr int DownloadFailed = 223;
constexpr int DownloadFailedTitle = 224;
constexpr int CopyLinkOnly = 234;
constexpr int FastType = 235;
constexpr int PleaseNote = 240;
} // namespace TextLine
