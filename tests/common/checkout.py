"""Where the Python suites find the sources: ROOT, the checkout's top
folder, which holds tools/, po/, the guides and the icon. A suite puts
tests/common on sys.path to import it."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
