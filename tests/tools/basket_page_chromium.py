#!/usr/bin/env python3
"""The basket page of a parts list, loaded and submitted by headless Chromium.

  basket_page_chromium.py PARTSLIST_TOOL SERVICE

Writes a parts list with markup, ampersands and quotes in its texts, its
basket page pointed at the stand-in service, then lets Chromium (driven over
its DevTools pipe) show the page and click the basket button. The service's
log must hold every field as the shop is meant to receive it. Exits 77 (a
skip) when no Chromium is installed; CHROMIUM names another one.
"""

import fcntl
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

SKIP = 77
CAMPAIGN = "0123456789abcdef"

HEADER = ["no.", "PartNo", "Type", "Designation", "ID1", "ID2", "Stroke", "Remarks", "CustPartNo", "PU",
          "Link", "UseLink", "RowColour"]
# quantity, part number, type, designation, ID1, ID2, stroke, packing unit
LINES = [
    ("7", "8100554", "DSBC-32-100-PPVA-N3", '<b>Zylinder</b> & "Größe 32"', "DSBC-32-100-PPVA-N3", "+PRS", "100", "5"),
    ("3", "536256", "KRNU-10-25-P-A", "Gabelkopf", '<b>KRNU</b> & "10"', "", "", "1"),
    # A heading between the products: text only, nothing to order.
    ("1", "", "", "Zubehör & Ersatzteile", "", "", "", ""),
    ("2", "8047 & <i>", 'DGC-"18"', "Linear drive", "DGC-18 <x>", "€ 5", '12.5 "mm" & <b> Ø', "1"),
]
LIST_NAME = 'Press & "Line <3>"'

# What the shop receives, in page order: the ID codes query-encoded once by
# the page (UTF-16 codes above 255 as four hex digits), every other field as
# it stands in the list; the campaign code with the space the page gives it.
EXPECTED = [
    ("m_1", "8100554"), ("ic1_1", "DSBC-32-100-PPVA-N3"), ("ic2_1", "%2BPRS"), ("q_1", "7"), ("xm_1", "100"),
    ("m_2", "536256"), ("ic1_2", "%3Cb%3EKRNU%3C%2Fb%3E%20%26%20%2210%22"), ("ic2_2", ""), ("q_2", "3"), ("xm_2", ""),
    ("m_3", ""), ("ic1_3", ""), ("ic2_3", ""), ("q_3", "1"), ("xm_3", ""),
    ("m_4", "8047 & <i>"), ("ic1_4", "DGC-18%20%3Cx%3E"), ("ic2_4", "%20AC%205"), ("q_4", "2"),
    ("xm_4", '12.5 "mm" & <b> Ø'),
    ("nwacid", CAMPAIGN + " "),
]


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def above_four(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 5)
    os.close(fd)
    return moved


class DevTools:
    """Chromium's DevTools protocol over --remote-debugging-pipe: commands
    go to its fd 3, answers and events come from its fd 4, each a JSON
    text ended by a NUL."""

    def __init__(self, chromium, profile, log):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        # Both ends above 4, so that placing one cannot overwrite the other.
        to_browser_r, from_browser_w = (above_four(to_browser_r), above_four(from_browser_w))

        def place_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)
            os.closerange(5, os.sysconf("SC_OPEN_MAX"))

        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--remote-debugging-pipe", "--no-sandbox", "--disable-gpu",
             "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
             "--disable-background-networking", "--disable-sync", "--mute-audio", "--window-size=1200,700",
             "--user-data-dir=" + profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            preexec_fn=place_pipes, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = to_browser_w
        self.inp = from_browser_r
        self.buffer = b""
        self.next_id = 0

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline, method)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error']}")
                return reply["result"]
            # Events: nothing here waits for one.

    def _read(self, deadline, waiting_for):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.inp], [], [], left)[0]:
                raise Failure(f"Chromium did not answer {waiting_for} in time")
            chunk = os.read(self.inp, 65536)
            if not chunk:
                raise Failure(f"Chromium ended while waiting for {waiting_for}")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except (Failure, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.out)
        os.close(self.inp)


def start_service(program):
    service = subprocess.Popen([program, "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    ready, _, _ = select.select([service.stdout], [], [], 20)
    line = service.stdout.readline().decode() if ready else ""
    match = re.fullmatch(r"listening on (http://127\.0\.0\.1:\d+)/\n", line)
    if not match:
        service.kill()
        raise Failure(f"the stand-in service did not start: {line!r}")
    return service, match.group(1)


def basket_requests(base):
    with urllib.request.urlopen(base + "/zq/requests", timeout=5) as reply:
        lines = reply.read().decode().splitlines()
    return [line for line in lines if line.split("?")[0].endswith("/addtobasket/wrap")]


def write_page(tool, work, base):
    text = "\t".join(HEADER) + "\n"
    for quantity, part_no, type_code, designation, id1, id2, stroke, unit in LINES:
        text += "\t".join([quantity, part_no, type_code, designation, id1, id2, stroke, "", "", unit, "", "0",
                           "clWhite"]) + "\n"
    (work / "list.tsv").write_text(text, encoding="utf-8")
    parts_list = work / (LIST_NAME + ".ZL+")
    subprocess.run([tool, "build", str(work / "list.tsv"), str(parts_list)], check=True, timeout=30)
    deployment = "[Hosts]\n" + "".join(f"{host}={base}\n" for host in ("Web", "WebChina", "OrderingPlatform"))
    deployment += f"[Campaign]\nRow0={CAMPAIGN}\n"
    (work / "deployment.ini").write_text(deployment, encoding="utf-8")
    page = work / "Export.html"
    subprocess.run([tool, "basket", str(parts_list), str(page)], check=True, timeout=30,
                   env=dict(os.environ, ZELQUIST_DEPLOYMENT=str(work / "deployment.ini")))
    return page


def evaluate(browser, session, expression):
    result = browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session)
    if "exceptionDetails" in result:
        raise Failure(f"{expression}: {result['exceptionDetails']}")
    return result["result"].get("value")


def wait_loaded(browser, session, address):
    """Until the page at an address that starts so is loaded."""
    deadline = time.monotonic() + 20
    while True:
        try:
            shown = evaluate(browser, session, "[location.href, document.readyState]")
            if shown[0].startswith(address) and shown[1] == "complete":
                return
        except Failure as failure:  # between two pages
            shown = failure
        check(time.monotonic() < deadline, f"the browser did not load {address}: {shown}")
        time.sleep(0.05)


def run(tool, service_program, chromium, work, chromium_log):
    service, base = start_service(service_program)
    browser = None
    try:
        page = write_page(tool, work, base)
        browser = DevTools(chromium, str(work / "profile"), chromium_log)
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        navigated = browser.send("Page.navigate", {"url": page.as_uri()}, session)
        check("errorText" not in navigated, f"Chromium did not load the page: {navigated}")
        wait_loaded(browser, session, page.as_uri())

        # What the user sees: the texts as they are, no markup of theirs taken for the page's.
        rows = evaluate(browser, session, "[...document.querySelectorAll('tr')].map("
                                          "r => [...r.cells].map(c => c.textContent))")
        check(len(rows) == 1 + len(LINES), f"the table has {len(rows)} rows: {rows}")
        for number, (line, row) in enumerate(zip(LINES, rows[1:]), 1):
            quantity, part_no, type_code, designation, id1, id2, _, _ = line
            shown = [str(number), quantity, part_no, type_code, designation, id1, id2]
            check(row == shown, f"row {number} shows {row}, not {shown}")
        check(evaluate(browser, session, "document.querySelectorAll('td b, td i, td x').length") == 0,
              "text in a cell became markup")
        heading = evaluate(browser, session, "document.querySelector('h2').textContent")
        check(heading == f"{LIST_NAME}[{len(LINES)}]", f"the heading shows {heading!r}")
        button = evaluate(browser, session, "document.getElementById('addToBasket').textContent.trim()")
        check(button, "the basket button has no text")
        # Nothing on top of the logo and the button, where the user looks and clicks.
        for selector in (".norix-logo svg", "#addToBasket"):
            on_top = evaluate(browser, session, f"""(() => {{
                const shown = document.querySelector('{selector}'), box = shown.getBoundingClientRect();
                const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
                return box.width > 0 && box.height > 0 && shown.contains(hit.closest('svg, button'));
            }})()""")
            check(on_top, f"{selector} is hidden")

        check(not basket_requests(base), "the shop got a basket request before the click")
        evaluate(browser, session, "document.getElementById('addToBasket').click()")
        deadline = time.monotonic() + 20
        while not (sent := basket_requests(base)):
            check(time.monotonic() < deadline, "the shop got no basket request after the click")
            time.sleep(0.1)

        check(len(sent) == 1, f"the shop got {len(sent)} basket requests: {sent}")
        request, *fields = sent[0].split("\t")
        check(re.fullmatch(r"GET /ols/addtobasket/wrap\?\S+", request), f"the request is {request!r}")
        received = [tuple(field.split("=", 1)) for field in fields]
        for name, value in EXPECTED:
            got = dict(received).get(name)
            check(got == value, f"{name} arrived as {got!r}, not {value!r}")
        check(received == EXPECTED, f"the fields arrived as {received}, not {EXPECTED}")
        wait_loaded(browser, session, base + "/ols/addtobasket/wrap?")
    finally:
        if browser:
            browser.close()
        service.kill()
        service.wait()


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    chromium = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("chromium is not installed: skipped")
        return SKIP
    with tempfile.TemporaryDirectory() as work:
        with open(Path(work) / "chromium.log", "w+b") as log:
            try:
                run(sys.argv[1], sys.argv[2], chromium, Path(work), log)
            except Failure as failure:
                log.seek(0)
                sys.stderr.write(log.read()[-2000:].decode(errors="replace"))
                print(f"FAILED: {failure}", file=sys.stderr)
                return 1
    print("the basket page reached the shop with every field")
    return 0


if __name__ == "__main__":
    sys.exit(main())
