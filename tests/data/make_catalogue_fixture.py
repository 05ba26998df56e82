#!/usr/bin/env python3
"""Writes the small fixture catalogue in tests/data/catalogue: every table the
program embeds, with a handful of products, in the tables' own text formats
(byte-order marks, CR LF, header lines, row alignment)."""
import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "catalogue")
ROWS = os.path.join(HERE, "..", "..", "tools", "catalogue-gen", "language-rows.tsv")

UTF8 = b"\xef\xbb\xbf"


def write(name, lines, bom=UTF8, encoding="utf-8", final_break=True):
    text = "\r\n".join(lines) + ("\r\n" if final_break else "")
    data = text.encode(encoding)
    with open(os.path.join(OUT, name + ".txt"), "wb") as f:
        f.write(bom + data)


# part number, type code, packing unit, sort rank, kind, symbol, description number, accessories, tree node
PRODUCTS = [
    ("1234", "KDV-1/8-B", "10", "40", "", "00991234", "0001", "", "1210"),
    ("152600", "KGTZ-GF-12-20-P-A", "1", "20", "", "", "0002", ";0;1;", "1110"),
    ("197330", "KLBC-32-50-PQVA-N3", "1", "30", "", "00991010", "0002", "", "1110"),
    ("536256", "KRNU-10-25-P-A", "1", "50", "", "00991020", "0005", ";0;", "1120"),
    ("547965", "KQMT-6", "50", "60", "", "", "0001", "", "1210"),
    ("559311", 'KCNGF-3/4"-    -', "1", "70", "X", "00991030", "0007", "", "1120"),
    ("564212", "KMPLB-10-B", "1", "80", "F", "", "0009", "", "1110"),
    ("8024299", "KVTUG-10-VRPT-B1T-G18L-S", "1", "90", "WPX", "00991040", "0005", ";0;1;2;", "1120"),
    ("8100554", "KGTZ-GF-10-10-P-A", "1", "10", "", "00991050", "0002", ";0;", "1110"),
    ("8102172", "KDSBC-32-100-PPVA-N3", "10", "100", "", "", "0007", "", "1110"),
]

DESCRIPTIONS = {  # description number -> English (GB)
    "0001": "push-in fitting",
    "0002": "compact cylinder",
    "0005": "round cylinder",
    "0007": "standard cylinder",
}
BLOCKS = 25


def main():
    os.makedirs(OUT, exist_ok=True)
    parts = [p[0] for p in PRODUCTS]
    assert parts == sorted(parts)

    write("PARTNO_", ["PARTNO_"] + parts, bom=b"")
    write("PARTNO_EU", ["PARTNO_", "1234", "152600", "536256", "8100554", "8102172"], bom=b"")
    write("PARTNO_US", ["PARTNO_", "197330", "559311", "8100554", "8102172"], bom=b"")
    write("TYPE_", ["TYPE_"] + [p[1] for p in PRODUCTS])
    write("PACKINGUNIT_", ["PACKINGUNIT_"] + [p[2] for p in PRODUCTS])
    # One table without a break after its last line, as some releases ship them.
    write("SORTTYPE_", ["SORTTYPE_"] + [p[3] for p in PRODUCTS], final_break=False)
    write("BTN_", ["BTN_"] + [p[4] for p in PRODUCTS])
    write("PIC_", ["PIC_"] + ["%032X" % (0xA1B2C3D4E5F60718293A4B5C6D7E8F00 + i) for i in range(len(PRODUCTS))])
    write("SIG_", ["SIG_"] + ["%032X" % (0x0F1E2D3C4B5A69788796A5B4C3D2E1F0 + i) for i in range(len(PRODUCTS))])
    write("SYM_", ["SYM_"] + [p[5] for p in PRODUCTS])
    write("XYNO_", ["XYNO_"] + [p[6] for p in PRODUCTS])
    write("HASACC_", ["HASACC_"] + [p[7] for p in PRODUCTS])
    write("TreeNode1", [p[8] for p in PRODUCTS])
    write("TreeNode2", ["" if p[0] != "8100554" else "1120" for p in PRODUCTS])
    for k in (3, 4, 5):
        write("TreeNode%d" % k, ["" for _ in PRODUCTS])

    numbers = sorted(DESCRIPTIONS)  # 0009 is deliberately missing
    write("BNN_ID", numbers, bom=b"")
    blocks = []
    for b in range(BLOCKS):
        for n in numbers:
            text = DESCRIPTIONS[n]
            if b == 4:
                text = text.title()
            elif b != 3:
                text = "[%d] %s" % (b, text)
            blocks.append(text)
    write("ProductStrings", blocks)
    write("Strings_ET", ["[et] " + DESCRIPTIONS[n] for n in numbers] + ["", ""])
    write("Strings_CA", ["[ca] " + DESCRIPTIONS[n] for n in numbers] + ["", ""])

    nodes = [("0", "0", " ", "products"), ("1000", "0", "X", "cylinders"),
             ("1110", "1000", " ", "compact cylinders"), ("1120", "1000", " ", "round cylinders"),
             ("1200", "0", "X", "fittings"), ("1210", "1200", " ", "push-in fittings")]
    write("TREENODES_", [";".join(n[:3]) for n in nodes])
    names = []
    for n in nodes:
        for column in range(28):
            if column == 27:
                names.append("2026.12" if n[0] == "0" else "")
            else:
                names.append(n[3] if column in (3, 4, 26) else "[%d] %s" % (column, n[3]))
    write("NodeNames", names)

    write("X_PARTNO", ["PARTNO_", "559311"], bom=b"")
    write("VALMIN", ["VALMIN_", "10.5"], bom=b"")
    write("VALMAX", ["VALMAX_", "2000"], bom=b"")
    write("UNITID", ["UNITID_", "mm"], bom=b"")

    write("OUTDATEDPRODUCTS", ["9001;KOLD-10;compact cylinder", "9002;KOLD-20;obsolete part"],
          bom=b"\xff\xfe", encoding="utf-16-le")

    write("LFP_EMEA", ["152600", "8100554"], bom=b"")
    write("LFP_NAM", ["MATNR", "197330", "8100554"], bom=b"")
    write("LFP_GCN", ["536256"], bom=b"")
    write("LFP_DACH", ["152600", "536256", "8100554"], bom=b"")
    write("LFP_NAS", ["547965"], bom=b"")
    write("LFP_SEA", ["1234"], bom=b"")
    write("LFP_IN", ["8102172"], bom=b"")
    write("LFP_SAM", ["MATNR", "8100554"], bom=b"")

    write("ZweiZeiligerIDCode", ["536256"], bom=b"")
    write("LBStartIDCode", ["03", "04", "10"], bom=b"")
    write("RelDataSheet", ["8100554"], bom=b"")
    write("KMAT_KOREA", ["564212"], bom=b"")
    write("PartNo_Appvale", ["8024299"], bom=b"")
    write("PARTNO_NPC", ["152600"], bom=b"")
    write("OUTDATED_CAD", ["1234"], bom=b"")
    write("PartNoDrillTemplate", ["8100554"], bom=b"")
    write("PartNoIDCodeTool", ["8024299"], bom=b"")
    write("PRICEUSERS", ["ABC", "XYZ"], bom=b"")

    strings = []
    with open(ROWS, encoding="utf-8") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            strings += [row["display_name"], "=" * 20, row["text_language"], row["country_code"],
                        row["site_locale"], row["second_locale"], row["service_language"],
                        row["document_language"], "www.norix.example/" + row["site_locale"],
                        "Rotation angle", "Length", "Stroke length"]
    assert len(strings) == 65 * 12
    write("ProgramStrings", strings)


if __name__ == "__main__":
    main()
