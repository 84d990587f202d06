"""Headless Chromium driven through Selenium, for the report page's suite
and its benchmark (Debian's chromium, chromium-driver and python3-selenium,
which only /usr/bin/python3 sees): each browser with a fresh profile of its
own and nothing of its own on the network, so that only the page acts."""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# A phone's width in CSS pixels: the screen browser(phone=True) has.
PHONE_WIDTH = 390


def browser(script=True, phone=False, logged=True):
    """Headless Chromium with a fresh profile, nothing of its own on the
    network; `logged`: its console and requests logged (a benchmark leaves
    them off, they cost time); `phone`: a phone's screen, PHONE_WIDTH CSS
    pixels wide. close() ends it."""
    profile = tempfile.mkdtemp(prefix="velkart-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--window-size=1400,1000"):
        options.add_argument(flag)
    # Chromium will not start as root inside its sandbox; a user keeps it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if logged:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    if not script:
        options.add_experimental_option("prefs", {"profile.managed_default_content_settings.javascript": 2})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.profile_folder = profile
    if phone:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": PHONE_WIDTH, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    return driver


def close(driver):
    """Ends a browser() and removes its profile, which would pile up in the
    temporary folder run after run."""
    driver.quit()
    shutil.rmtree(driver.profile_folder, ignore_errors=True)
