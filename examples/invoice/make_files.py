#!/usr/bin/env python3
"""Writes the invoice example: print data, header and footer files (CP932,
CR LF), the settings file and the logo bitmap. The files are committed;
run this only to change them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
H = "\U000F0001"  # stand-ins for the half-width ruled cells
V = "\U000F0002"
CELLS = {H: b"\x86\x43", V: b"\x86\x45"}
ESC = "\x1b"


def encode(text):
    out = b""
    for ch in text:
        out += CELLS[ch] if ch in CELLS else ch.encode("cp932")
    return out


def columns(text):
    n = 0
    for ch in text:
        if ch in CELLS or ord(ch) < 0x80 or 0xFF61 <= ord(ch) <= 0xFF9F:
            n += 1
        else:
            n += 2
    return n


def pad(text, width, right=False):
    gap = width - columns(text)
    return (" " * gap + text) if right else (text + " " * gap)


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        for line in lines:
            f.write(encode(line) + b"\r\n")


WIDTHS = [4, 34, 6, 4, 10, 12]  # No, item, quantity, unit, price, amount


def row(cells):
    parts = [V]
    for (text, right), width in zip(cells, WIDTHS):
        parts.append(pad(text, width, right) + V)
    return "".join(parts)


def rule():
    return H * (sum(WIDTHS) + len(WIDTHS) + 1)


ITEMS = [
    ("コピー用紙 A4 500枚", 20, "箱", 2480),
    ("ボールペン 黒 0.5mm", 120, "本", 98),
    ("クリアファイル A4 10枚入", 40, "袋", 320),
    ("ホッチキス針 No.10", 30, "箱", 150),
    ("付箋 75x75mm 黄", 50, "冊", 180),
    ("ファイルボックス A4", 12, "個", 540),
    ("トナーカートリッジ 黒", 4, "本", 18800),
    ("封筒 長3 白 100枚", 10, "箱", 1200),
    ("電卓 12桁", 3, "台", 2980),
    ("修正テープ 5mm", 60, "個", 210),
    ("ラベルシール A4 12面", 15, "冊", 1680),
    ("シュレッダー用ゴミ袋", 8, "袋", 760),
    ("ホワイトボードマーカー", 24, "本", 130),
    ("ガムテープ 50mm", 36, "巻", 240),
    ("名刺 100枚 両面", 5, "箱", 3300),
    ("インクジェット用紙 L判", 10, "箱", 890),
    ("蛍光ペン 5色セット", 20, "組", 450),
    ("バインダー A4 2穴", 30, "冊", 380),
    ("USBメモリ 32GB", 6, "個", 1480),
    ("デスクマット", 4, "枚", 2200),
    ("折りたたみ椅子", 6, "脚", 4800),
    ("延長コード 3m", 8, "本", 1100),
    ("乾電池 単3 10本", 12, "組", 680),
    ("ウェットティッシュ", 24, "個", 198),
    ("紙コップ 200ml 100個", 10, "袋", 420),
    ("ゴミ袋 45L 50枚", 10, "袋", 560),
]


def money(n):
    return "{:,}".format(n)


def item_row(number, item):
    name, quantity, unit, price = item
    return row([(str(number), True), (name, False), (str(quantity), True), (unit, False),
                (money(price), True), (money(quantity * price), True)])


def invoice():
    subtotal = sum(q * p for _, q, _, p in ITEMS)
    tax = subtotal // 10
    total = subtotal + tax
    first, second = ITEMS[:18], ITEMS[18:]
    header_row = row([("No", False), ("品　　名", False), ("数量", True), ("単位", False),
                      ("単　価", True), ("金　額", True)])
    lines = ["$ALIAS=TOTALAMOUNT,（次頁に続く）",
             ESC + "!下記の通りご請求申し上げます。" + ESC + '"',
             "",
             rule(), header_row, rule()]
    lines += [item_row(i + 1, it) for i, it in enumerate(first)]
    lines += [rule(), "\x0c" + "$ALIAS=TOTALAMOUNT,\\" + money(total).replace(",", "\\,") + " 円",
              ESC + "!下記の通りご請求申し上げます。（続き）" + ESC + '"',
              "",
              rule(), header_row, rule()]
    lines += [item_row(len(first) + i + 1, it) for i, it in enumerate(second)]
    lines += [rule(),
              row([("", False), ("小計", True), ("", False), ("", False), ("", False), (money(subtotal), True)]),
              row([("", False), ("消費税 (10%)", True), ("", False), ("", False), ("", False), (money(tax), True)]),
              rule(),
              row([("", False), (ESC + "!合計" + ESC + '"', True), ("", False), ("", False), ("", False),
                   (ESC + "!" + money(total) + ESC + '"', True)]),
              rule(),
              "",
              ESC + "X備考" + ESC + "Y: お支払期限 2027年1月31日。振込手数料は貴社にてご負担ください。"]
    return lines, total


def fix_control_widths(line):
    # Control sequences take no columns; pad() counted them, so put the
    # columns back after the cell that holds them.
    if ESC not in line or V not in line:
        return line
    out = []
    for cell in line.split(V):
        hidden = cell.count(ESC + "!") * 2 + cell.count(ESC + '"') * 2
        out.append(cell + " " * hidden)
    return V.join(out)


def header():
    return [
        "$ALIAS=INVNO,INV-2026-0123",
        "$BMPFILE=LOGO.BMP,0i,0i,140i,70i",
        "$CTEXT=請　求　書,240i,0i,540i,60i,ＭＳ 明朝,52,b",
        "$LINE=240i,64i,540i,64i,2",
        "$LINE=240i,69i,540i,69i,1",
        "$TEXT=No. %INVNO%,560i,0i,ＭＳ ゴシック,15",
        "$TEXT=発行日 2026/12/18,560i,20i,ＭＳ ゴシック,15",
        "$TEXT=%PAGE% / %TOTAL% 頁,560i,40i,ＭＳ ゴシック,15",
        "$ROUNDBOX=0i,85i,380i,185i,30i,30i,2,0",
        "$TEXT=株式会社さくら物産　御中,15i,97i,ＭＳ 明朝,28,u",
        "$TEXT=〒530-0001 大阪府大阪市北区梅田1-2-3,15i,137i,ＭＳ 明朝,14",
        "$TEXT=ご担当: 購買部 山田 様,15i,157i,ＭＳ 明朝,14",
        "$TEXT=株式会社みどり商会,420i,95i,ＭＳ ゴシック,22,b",
        "$TEXT=〒100-0005 東京都千代田区丸の内9-9-9,420i,123i,ＭＳ ゴシック,13",
        "$TEXT=TEL 03-0000-1234  FAX 03-0000-1235,420i,141i,ＭＳ ゴシック,13",
        "$TEXT=登録番号 T1234567890123,420i,159i,ＭＳ ゴシック,13",
        "$PCOLOR=200,0,0",
        "$ELLIPSE=715i,118i,775i,178i,2,0",
        "$CTEXT=みどり,715i,125i,775i,150i,ＭＳ 明朝,18,b",
        "$CTEXT=商会印,715i,148i,775i,172i,ＭＳ 明朝,14",
        "$PCOLOR=0,0,0",
        "$$ the lines below keep the body clear of the heading",
    ] + [""] * 12


def footer():
    # The QR code is drawn here, not in the header: the data sets
    # TOTALAMOUNT on each page, after the header has been read.
    return [
        "$BARCODE-QR=%INVNO%/JPY/%TOTALAMOUNT%,705i,0i,85i,85i,1",
        "$BCOLOR=0,0,0",
        "$BOX=420i,985i,790i,1035i,2,2",
        "$TEXT=御請求金額（税込）,430i,1000i,ＭＳ ゴシック,18,b",
        "$TEXT=%TOTALAMOUNT%,600i,995i,ＭＳ ゴシック,28,b",
        "$TEXT=お振込先: みどり銀行 丸の内支店 普通 1234567,0i,985i,ＭＳ 明朝,14",
        "$TEXT=口座名義: カ）ミドリショウカイ,0i,1005i,ＭＳ 明朝,14",
        "$BARCODE-CODE128=|STARTB|%INVNO%,0i,1035i,300i,55i,draw",
        "$BARCODE-JAN=491234567890,480i,1045i,0,60i,draw",
        "$LINE=0i,1110i,790i,1110i,1",
        "$TEXT=株式会社みどり商会  https://example.jp/  本書に関するお問い合わせは経理部まで,0i,1115i,ＭＳ ゴシック,11",
    ]


def settings():
    return [
        "[INVOICE.TXT]",
        "FormName=請求書", "HeaderFile=INVHEAD.TXT", "FooterFile=INVFOOT.TXT",
        "Lines=60", "Words=80", "Tab=8", "YPitch=20", "LeftMargin=0", "VTab=0",
        "FontName=ＭＳ 明朝", "Type=0", "XPitch=0", "FontLine=0",
        "Esc=1B", "Fs=1C", "OpCode=$", "UseGrid=1", "UsePrtMng=1",
        "PrintCmd_Win=", "BfrPrintCmd_Win=", "EndPrintCmd_Win=",
        "PdataSize=0", "PrinterName=", "RegPos=",
        "",
    ]


def logo(path, width=140, height=70):
    """A 24-bit bitmap: a green leaf in a circle and three bars."""
    rows = []
    for y in range(height):
        yy = height - 1 - y  # rows are stored bottom first
        row = b""
        for x in range(width):
            r, g, b = 255, 255, 255
            cx, cy, radius = 35, 35, 32
            d2 = (x - cx) ** 2 + (yy - cy) ** 2
            if d2 <= radius ** 2:
                r, g, b = 30, 140, 60
                # the leaf: a lens between two circles
                if (x - 25) ** 2 + (yy - 45) ** 2 <= 26 ** 2 and (x - 45) ** 2 + (yy - 25) ** 2 <= 26 ** 2:
                    r, g, b = 255, 255, 255
                if abs((x - cx) + (yy - cy)) <= 1 and d2 <= 18 ** 2:
                    r, g, b = 30, 140, 60
            elif 75 <= x <= 135 and yy in range(18, 26) or 75 <= x <= 125 and yy in range(32, 40) \
                    or 75 <= x <= 115 and yy in range(46, 54):
                r, g, b = 30, 140, 60
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(row)
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    data, _ = invoice()
    write("INVOICE.TXT", [fix_control_widths(l) for l in data])
    write("INVHEAD.TXT", header())
    write("INVFOOT.TXT", footer())
    write("INVOICE.ini", settings())
    logo(os.path.join(HERE, "LOGO.BMP"))
