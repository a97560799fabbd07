"""Receives mail on 127.0.0.1 for the tests, with aiosmtpd (python3-aiosmtpd).

Prints the port it listens on, then writes every message it accepts into the folder given
as its argument: N.eml holds the message as received (periods undoubled, line ends as
sent), N.json its envelope and the name HELO gave.
"""
import asyncio
import json
import os
import sys

from aiosmtpd.smtp import SMTP

folder = sys.argv[1]


class Keeper:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(folder, str(self.count))
        with open(stem + ".eml", "wb") as content:
            content.write(envelope.original_content)
        # The envelope last, under its final name only once it is whole.
        with open(stem + ".tmp", "w") as details:
            json.dump({"helo": session.host_name, "from": envelope.mail_from, "to": envelope.rcpt_tos}, details)
        os.rename(stem + ".tmp", stem + ".json")
        return "250 Message accepted for delivery"


keeper = Keeper()
loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
server = loop.run_until_complete(
    loop.create_server(lambda: SMTP(keeper, hostname="localhost", loop=loop), "127.0.0.1", 0))
print(server.sockets[0].getsockname()[1], flush=True)
loop.run_forever()
