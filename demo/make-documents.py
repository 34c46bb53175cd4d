"""Writes the demo's multi-page PDF (handbook.pdf), three large ones (large/course-pack-*.pdf) and
Word document (docs/syllabus.docx)."""
import random
import sys
import zipfile
from pathlib import Path

out = Path(sys.argv[1])

pages = [
    ("Linear equations handbook", ["Chapter 1 of Algebra Foundations.", "Quillbrook Academy demo material."]),
    ("1. One-step equations", ["x + 4 = 9  gives  x = 5.", "3x = 12  gives  x = 4."]),
    ("2. Two-step equations", ["2x + 3 = 11  gives  x = 4.", "Undo addition first, then multiplication."]),
    ("3. Graphing lines", ["y = mx + b: m is the slope, b the intercept.", "Plot b, then move by the slope."]),
]


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def make_pdf(pages, padding=0, seed=0):
    """A PDF of `pages`; `padding` bytes of deterministic binary data in an unused stream make it
    as long as a real course pack, for the demo's offline downloads."""
    objects = []  # bodies of objects 1..n
    objects.append(b"<< /Type /Catalog /Pages 2 0 R >>")
    objects.append(None)  # the page tree, filled in below
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    kids = []
    for number, (title, lines) in enumerate(pages, start=1):
        stream = [f"0.12 0.35 0.66 rg 0 772 612 70 re f 1 1 1 rg BT /F1 26 Tf 40 795 Td ({escape(title)}) Tj ET",
                  "0 0 0 rg"]
        y = 720
        for line in lines:
            stream.append(f"BT /F1 16 Tf 40 {y} Td ({escape(line)}) Tj ET")
            y -= 28
        stream.append(f"BT /F1 10 Tf 280 30 Td (Page {number} of {len(pages)}) Tj ET")
        content = "\n".join(stream).encode()
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        content_id = len(objects)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 842] "
                       b"/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % content_id)
        kids.append(len(objects))
    if padding:
        data = random.Random(seed).randbytes(padding)
        objects.append(b"<< /Length %d >>\nstream\n" % len(data) + data + b"\nendstream")
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        " ".join(f"{k} 0 R" for k in kids).encode(), len(kids))

    pdf = bytearray(b"%PDF-1.4\n")
    offsets = []
    for index, body in enumerate(objects, start=1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n" % index + body + b"\nendobj\n"
    xref = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        pdf += b"%010d 00000 n \n" % offset
    pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return pdf


(out / "handbook.pdf").write_bytes(make_pdf(pages))
# Larger course packs (5, 20 and 50 MB) for saving for offline reading; made here, never committed.
(out / "large").mkdir(exist_ok=True)
for megabytes in (5, 20, 50):
    pack = [(f"Course pack, {megabytes} MB", ["Algebra Foundations: the whole term in one file.",
                                             "Saved for offline reading in the demo."])] + pages[1:]
    (out / "large" / f"course-pack-{megabytes}mb.pdf").write_bytes(
        make_pdf(pack, padding=megabytes * 1024 * 1024, seed=megabytes))

paragraphs = ["Course syllabus: Algebra Foundations", "Week 1: Linear equations", "Week 2: Graphing lines",
              "Week 3: Quadratics", "Week 4: Review and midterm"]
body = "".join(f"<w:p><w:r><w:t>{p}</w:t></w:r></w:p>" for p in paragraphs)
with zipfile.ZipFile(out / "docs" / "syllabus.docx", "w", zipfile.ZIP_DEFLATED) as docx:
    docx.writestr("[Content_Types].xml",
                  '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                  '<Default Extension="xml" ContentType="application/xml"/>'
                  '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    docx.writestr("_rels/.rels",
                  '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    docx.writestr("word/document.xml",
                  '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
                  f"<w:body>{body}</w:body></w:document>")
