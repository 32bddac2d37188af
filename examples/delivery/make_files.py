#!/usr/bin/env python3
"""Writes the delivery-slip example: CSV data (one slip per line), the
footer file that draws each slip from the CSV fields, and the settings
file (CP932, CR LF). The files are committed; run this only to change
them."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Fields: 0 slip number, 1 date, 2 consignee, 3 address, 4 telephone,
# 5 item, 6 quantity, 7 note, 8 JAN (12 digits), 9 shipper.
ROWS = [
    ["D-000101", "2026/12/18", "株式会社さくら物産", "大阪府大阪市北区梅田1-2-3", "06-0000-1111",
     "コピー用紙 A4 500枚", "20", "午前中指定", "491234567890", "株式会社みどり商会"],
    ["D-000102", "2026/12/18", "有限会社あおば工房", "宮城県仙台市青葉区中央4-5-6", "022-000-2222",
     "トナーカートリッジ 黒", "4", "", "491234567807", "株式会社みどり商会"],
    ["D-000103", "2026/12/19", "ひまわり食堂", "福岡県福岡市博多区博多駅前7-8-9", "092-000-3333",
     "紙コップ 200ml 100個", "10", "\"裏口へ, 14時以降\"", "491234567814", "株式会社みどり商会"],
]


def footer():
    return [
        "$ROUNDBOX=0i,0i,790i,520i,40i,40i,3,0",
        "$CTEXT=納　品　書,0i,10i,790i,70i,ＭＳ 明朝,48,b",
        "$LINE=250i,75i,540i,75i,2",
        "$TEXT=伝票番号 %CSV000%,540i,90i,ＭＳ ゴシック,16",
        "$TEXT=出荷日 %CSV001%,540i,112i,ＭＳ ゴシック,16",
        "$BOX=20i,90i,500i,230i,2,0",
        "$TEXT=お届け先,30i,95i,ＭＳ ゴシック,13",
        "$TEXT=%CSV002%　様,40i,118i,ＭＳ 明朝,30,b",
        "$TEXT=%CSV003%,40i,165i,ＭＳ 明朝,16",
        "$TEXT=TEL %CSV004%,40i,195i,ＭＳ 明朝,16",
        "$BCOLOR=0,0,0",
        "$BOX=20i,250i,770i,290i,2,1",
        "$TEXT=品　名,35i,260i,ＭＳ ゴシック,18,b",
        "$TEXT=数　量,600i,260i,ＭＳ ゴシック,18,b",
        "$BOX=20i,290i,770i,350i,2,0",
        "$LINE=580i,250i,580i,350i,2",
        "$TEXT=%CSV005%,35i,305i,ＭＳ 明朝,24",
        "$CTEXT=%CSV006%,580i,290i,770i,350i,ＭＳ 明朝,28,b",
        "$TEXT=備考: %CSV007%,35i,365i,ＭＳ 明朝,16",
        "$BARCODE-JAN=%CSV008%,35i,400i,0,70i,draw",
        "$BARCODE-QR=%CSV000%,680i,395i,90i,90i,2",
        "$TEXT=出荷元 %CSV009%,300i,420i,ＭＳ ゴシック,16",
        "$TEXT=%PAGE% / %TOTAL%,300i,450i,ＭＳ ゴシック,14",
    ]


def settings():
    return [
        "[DELIVERY.CSV]",
        "FormName=納品書", "HeaderFile=", "FooterFile=DLVFOOT.TXT",
        "Lines=60", "Words=80", "Tab=8", "YPitch=20", "LeftMargin=0", "VTab=0",
        "FontName=ＭＳ 明朝", "Type=0", "XPitch=0", "FontLine=0",
        "Esc=1B", "Fs=1C", "OpCode=$", "UseGrid=0", "UsePrtMng=1",
        "PrintCmd_Win=", "BfrPrintCmd_Win=", "EndPrintCmd_Win=",
        "PdataSize=0", "PrinterName=", "RegPos=",
        "",
    ]


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        for line in lines:
            f.write(line.encode("cp932") + b"\r\n")


if __name__ == "__main__":
    write("DELIVERY.CSV", [",".join(r) for r in ROWS])
    write("DLVFOOT.TXT", footer())
    write("DELIVERY.ini", settings())
