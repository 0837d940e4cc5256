#!/usr/bin/python3
"""plaxit-map's page in headless Chromium (Debian's chromium,
chromium-driver and python3-selenium), for the figures and the picture
the README shows.

  page_browser.py bench PLAXIT-MAP [COUNT...]
      for each COUNT (100000 and 1000000 when none is given), writes the
      page of a made-up level of COUNT objects
      (tests/process/make_map_level.py: a pile at 0,0,0, hangars that
      share spots, far-off strays), opens it from disk RUNS times in a
      fresh browser each, and reports the medians of the runs: how long
      it took to be ready, and how long a pan or a zoom step takes to
      draw (each run's median step, and its slowest), with the load
      average of the machine before and after
  page_browser.py picture PLAXIT-MAP LEVEL PNG
      the page of LEVEL with its jeep found and dragged, as PNG
"""
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "process"))


def browser(width=1280, height=860):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--window-size=%d,%d" % (width, height),
                     "--hide-scrollbars"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


RUNS = 5
STEPS = 20


def open_page(driver, page):
    started = time.perf_counter()
    driver.get(page.as_uri())
    while not driver.execute_script("return document.body && document.body.dataset.ready"):
        time.sleep(0.01)
    return time.perf_counter() - started


def steps(driver, script, runs=STEPS):
    times = [driver.execute_script(script) for _ in range(runs)]
    return statistics.median(times), max(times)


def load():
    return "%.2f" % os.getloadavg()[0]


# Each series starts from the whole map; a pan goes to and fro, so that
# the view stays over the level; zoom steps go in from the whole map and
# out again. Each step's time is the page's own, from the start of its
# drawing to its end.
SERIES = [
    ("pan step (50 px), whole map", "home",
     "return plaxitPage.pan(window.way = -(window.way || 50), 0)"),
    ("zoom in step (x1.25)", "home", "return plaxitPage.zoom(1.25)"),
    ("zoom out step (/1.25)", "zoomed", "return plaxitPage.zoom(0.8)"),
    ("pan step (50 px), zoomed in 16x", "zoomed16",
     "return plaxitPage.pan(window.way = -(window.way || 50), 0)"),
]


def one_run(page):
    driver = browser()
    try:
        ready = open_page(driver, page)
        phases = driver.execute_script("return plaxitPage.phases")
        result = {"ready": ready, "whole view": driver.execute_script("return plaxitPage.draw()"),
                  "title": driver.find_element(By.ID, "title").text}
        result.update({k: phases[k] / 1000 for k in ("script", "parsed", "indexed", "ready")})
        for name, start, call in SERIES:
            driver.execute_script("plaxitPage.home(); window.way = 0")
            if start == "zoomed":
                driver.execute_script("for (let k = 0; k < 20; ++k) plaxitPage.zoom(1.25)")
            elif start == "zoomed16":
                driver.execute_script("plaxitPage.zoom(16)")
            result[name] = steps(driver, call)
        return result
    finally:
        driver.quit()


def bench(plaxit_map, count):
    from make_map_level import map_level
    work = pathlib.Path(tempfile.mkdtemp(prefix="plaxit-page-"))
    try:
        level = work / ("rec%d.level" % count)
        level.write_bytes(map_level(count))
        started = time.perf_counter()
        subprocess.run([plaxit_map, "--html", str(level)], check=True, stdout=subprocess.DEVNULL)
        written = time.perf_counter() - started
        page = pathlib.Path(str(level) + ".html")
        print("%d objects asked; page of %.1f MB written in %.2f s" %
              (count, page.stat().st_size / 1e6, written))
        before = load()
        runs = [one_run(page) for _ in range(RUNS)]
        print("%s; load average %s before, %s after; medians of %d runs, each in a fresh "
              "browser:" % (runs[0]["title"], before, load(), RUNS))
        median = lambda key: statistics.median(r[key] for r in runs)
        print("  ready: %.2f s from opening the file (runs: %s)" %
              (median("ready"), ", ".join("%.2f" % r["ready"] for r in runs)))
        print("  by the page's clock: script starts %.2f s, data read %.2f s, "
              "index built %.2f s, drawn %.2f s" %
              tuple(median(k) for k in ("script", "parsed", "indexed", "ready")))
        print("  whole view drawn: %.1f ms" % median("whole view"))
        for name, _, _ in SERIES:
            print("  %s: median %.1f ms, slowest %.1f ms" %
                  (name, statistics.median(r[name][0] for r in runs),
                   statistics.median(r[name][1] for r in runs)))
    finally:
        shutil.rmtree(work)


def picture(plaxit_map, level, png):
    work = pathlib.Path(tempfile.mkdtemp(prefix="plaxit-page-"))
    try:
        copy = work / os.path.basename(level)
        shutil.copy(level, copy)
        subprocess.run([plaxit_map, "--html", str(copy)], check=True, stdout=subprocess.DEVNULL)
        driver = browser()
        try:
            driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "deny"})
            open_page(driver, pathlib.Path(str(copy) + ".html"))
            box = driver.find_element(By.ID, "find")
            box.send_keys("jeep", Keys.ENTER)
            x, y = driver.execute_script(
                "return plaxitPage.screenOf(Number(document.querySelector('#records .record')"
                ".dataset.number))")
            actions = ActionBuilder(driver)
            actions.pointer_action.move_to_location(round(x), round(y)).pointer_down()
            actions.pointer_action.move_to_location(round(x) + 90, round(y) - 60).pointer_up()
            actions.perform()
            driver.find_element(By.ID, "save").click()
            driver.get_screenshot_as_file(str(png))
        finally:
            driver.quit()
    finally:
        shutil.rmtree(work)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "bench":
        for count in [int(c) for c in sys.argv[3:]] or [100000, 1000000]:
            bench(sys.argv[2], count)
    elif len(sys.argv) == 5 and sys.argv[1] == "picture":
        picture(sys.argv[2], sys.argv[3], pathlib.Path(sys.argv[4]).resolve())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
